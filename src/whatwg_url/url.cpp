/*
 * Parses URL text into a Url, optionally against a base, and writes the normalised href.
 * parse_with limits the size, preprocess trims the text and decodes it to code points, and
 * Parser::run walks them with a state machine that collects each piece in buffer_ before storing
 * it in url_. Hosts are handed to the host parser, and parts the text leaves out are copied from
 * the base. Once the walk succeeds, serialise builds href_ from the finished fields.
 */
#include "src/whatwg_url/url.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "src/whatwg_url/host.h"
#include "src/whatwg_url/percent_encoding.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::whatwg_url {

using detail::EncodeSet;

std::string_view message(ParseError error) {
  switch (error) {
    case ParseError::EmptyHost:
      return "empty host";
    case ParseError::IdnaError:
      return "invalid international domain name";
    case ParseError::InvalidPort:
      return "invalid port number";
    case ParseError::InvalidIpv4Address:
      return "invalid IPv4 address";
    case ParseError::InvalidIpv6Address:
      return "invalid IPv6 address";
    case ParseError::InvalidDomainCharacter:
      return "invalid domain character";
    case ParseError::RelativeUrlWithoutBase:
      return "relative URL without a base";
    case ParseError::RelativeUrlWithCannotBeABaseBase:
      return "relative URL with a cannot-be-a-base base";
    case ParseError::Overflow:
      return "URLs more than 4 GB are not supported";
  }
  return "invalid URL";
}

namespace {

// Applied to the raw input and again to the finished href, because percent-encoding can turn one
// byte into three.
constexpr uint64_t kMaxUrlBytes = std::numeric_limits<uint32_t>::max();

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
char32_t ascii_lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(static_cast<unsigned char>(a[i])) != ascii_lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The path state leaves '%' alone, so an escaped dot arrives here as written and has to be
// recognised in that form, in either letter case.
bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ignoring_ascii_case(s, "%2e");
}

bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_ascii_case(s, ".%2e") ||
         equals_ignoring_ascii_case(s, "%2e.") || equals_ignoring_ascii_case(s, "%2e%2e");
}

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) &&
         (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

// Whether the code points from `from` on begin with a drive letter that is
// the whole rest or is followed by / \ ? #.
bool starts_with_windows_drive_letter(const std::u32string& in, size_t from) {
  // Needs two code points before it looks at them; "C:" and "C|/x" match, while "C:x" does not.
  if (from + 2 > in.size()) return false;
  if (!is_ascii_alpha(in[from]) || (in[from + 1] != ':' && in[from + 1] != '|')) return false;
  if (from + 2 == in.size()) return true;
  const char32_t c = in[from + 2];
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

void append_code_point_encoded(std::string& out, char32_t c, EncodeSet set) {
  std::string utf8;
  detail::append_utf8(utf8, c);
  detail::append_percent_encoded(out, utf8, set);
}

// Leading and trailing C0 controls and spaces go; tabs and newlines go
// everywhere.
std::u32string preprocess(std::string_view input) {
  std::u32string in = detail::decode_utf8(input);
  // Trimming affects just the two ends; a space in the middle stays and is dealt with by the state
  // that reads it.
  size_t begin = 0, end = in.size();
  while (begin < end && in[begin] <= 0x20) ++begin;
  while (end > begin && in[end - 1] <= 0x20) --end;
  std::u32string out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i)
    if (in[i] != '\t' && in[i] != '\n' && in[i] != '\r') out.push_back(in[i]);
  return out;
}

}  // namespace

std::optional<uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  // "file" ends up here as well: it is a special scheme but has no default port.
  return std::nullopt;
}

bool Url::is_special() const { return is_special_scheme(scheme_); }

std::optional<uint32_t> Url::ipv4() const {
  if (host_kind_ != HostKind::Ipv4) return std::nullopt;
  return ipv4_;
}

std::optional<std::array<uint16_t, 8>> Url::ipv6() const {
  if (host_kind_ != HostKind::Ipv6) return std::nullopt;
  return ipv6_;
}

std::optional<uint16_t> Url::port_or_known_default() const {
  if (port_) return port_;
  return default_port(scheme_);
}

// Each segment brings its own leading slash, so an empty last segment stands for a trailing slash:
// "a" and "" give "/a/". No segments give an empty path.
std::string Url::path() const {
  if (opaque_path_) return *opaque_path_;
  std::string out;
  for (const std::string& segment : segments_) {
    out.push_back('/');
    out += segment;
  }
  return out;
}

// Rebuilds href_ from the other fields and has to run after the last change to them.
void Url::serialise() {
  href_ = scheme_;
  href_.push_back(':');
  if (host_) {
    href_ += "//";
    if (!username_.empty() || !password_.empty()) {
      href_ += username_;
      if (!password_.empty()) {
        href_.push_back(':');
        href_ += password_;
      }
      href_.push_back('@');
    }
    href_ += *host_;
    if (port_) {
      href_.push_back(':');
      href_ += std::to_string(*port_);
    }
  } else if (!opaque_path_ && segments_.size() > 1 && segments_[0].empty()) {
    // Without it "//" would read back as an authority.
    href_ += "/.";
  }
  href_ += path();
  // A query that is present but empty still writes its "?", so "a?" and "a" remain different URLs;
  // the fragment works the same way.
  if (query_) {
    href_.push_back('?');
    href_ += *query_;
  }
  if (fragment_) {
    href_.push_back('#');
    href_ += *fragment_;
  }
}

// Holds the state of one parse. The base is borrowed and must outlive run(), which moves the
// result out, so a Parser serves for a single run.
class Parser {
 public:
  Parser(std::u32string input, const Url* base) : in_(std::move(input)), base_(base) {}

  ParseResult run();

 private:
  enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
  };

  // Lies beyond the Unicode range, so it cannot be mistaken for a code point of the input.
  static constexpr char32_t kEof = static_cast<char32_t>(-1);
  static constexpr size_t kBeforeStart = static_cast<size_t>(-1);

  char32_t at(size_t i) const { return i < in_.size() ? in_[i] : kEof; }
  // The code points after the current one begin with s.
  bool remaining_starts_with(std::u32string_view s) const {
    const size_t from = pointer_ + 1;
    return from <= in_.size() && std::u32string_view(in_).substr(from).substr(0, s.size()) == s;
  }
  // Reads the scheme of the URL being built, so its answer is meaningful once url_.scheme_ has
  // been set.
  bool special() const { return is_special_scheme(url_.scheme_); }
  bool special_backslash(char32_t c) const { return c == '\\' && special(); }

  void set_host(const detail::Host& host) {
    url_.host_kind_ = host.kind;
    url_.ipv4_ = host.ipv4;
    url_.ipv6_ = host.ipv6;
    url_.host_ = detail::serialise_host(host);
  }
  // An empty host is not the same as no host: host_ holds an empty string, and serialise therefore
  // writes "//".
  void set_empty_host() {
    url_.host_kind_ = HostKind::Empty;
    url_.host_ = std::string();
  }
  void copy_authority_from_base() {
    url_.username_ = base_->username_;
    url_.password_ = base_->password_;
    copy_host_from_base();
    url_.port_ = base_->port_;
  }
  void copy_host_from_base() {
    url_.host_ = base_->host_;
    url_.host_kind_ = base_->host_kind_;
    url_.ipv4_ = base_->ipv4_;
    url_.ipv6_ = base_->ipv6_;
  }
  void copy_path_from_base() {
    url_.opaque_path_ = base_->opaque_path_;
    url_.segments_ = base_->segments_;
  }
  void shorten_path() {
    auto& path = url_.segments_;
    if (url_.scheme_ == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0]))
      return;
    if (!path.empty()) path.pop_back();
  }
  // Parses buffer_ as the host; false (and error_ set) on failure.
  bool parse_buffer_as_host() {
    auto result = detail::parse_host(buffer_, !special());
    if (auto* error = std::get_if<ParseError>(&result)) {
      error_ = *error;
      return false;
    }
    set_host(std::get<detail::Host>(result));
    return true;
  }

  std::u32string in_;
  const Url* base_;
  Url url_;
  State state_ = State::SchemeStart;
  // Text of the piece being read. A state that finishes a piece clears it, because the next state
  // appends to what it finds; the exception is a drive letter passed from FileHost to Path.
  std::string buffer_;  // UTF-8
  bool at_sign_seen_ = false;
  bool inside_brackets_ = false;
  // Stays set across several "@" signs, so text after a later "@" goes on extending the password.
  bool password_token_seen_ = false;
  // Counts code points in in_, not bytes of buffer_.
  size_t pointer_ = 0;
  uint32_t port_value_ = 0;
  bool port_digits_ = false;
  // Meaningful just after parse_buffer_as_host returns false.
  ParseError error_ = ParseError::EmptyHost;
};

// Takes one code point per step. A state that wants its successor to see the same code point
// decrements pointer_ first, which cancels the loop's increment. The end of input is a step of its
// own, with c equal to kEof, and that is where the last piece gets stored.
ParseResult Parser::run() {
  // pointer_ is unsigned; "one before the start" wraps around and the
  // increment at the end of the loop brings it back to 0.
  for (;; ++pointer_) {
    const char32_t c = at(pointer_);
    switch (state_) {
      case State::SchemeStart:
        if (is_ascii_alpha(c)) {
          detail::append_utf8(buffer_, ascii_lower(c));
          state_ = State::Scheme;
        } else {
          state_ = State::NoScheme;
          --pointer_;
        }
        break;

      case State::Scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          detail::append_utf8(buffer_, ascii_lower(c));
        } else if (c == ':') {
          url_.scheme_ = std::move(buffer_);
          // A moved-from string has unspecified content, so it is cleared explicitly before reuse.
          buffer_.clear();
          if (url_.scheme_ == "file") {
            // Goes ahead of the special-scheme branches, since "file" is special too but has its
            // own slash and drive-letter rules.
            state_ = State::File;
          } else if (special() && base_ != nullptr && base_->scheme_ == url_.scheme_) {
            state_ = State::SpecialRelativeOrAuthority;
          } else if (special()) {
            state_ = State::SpecialAuthoritySlashes;
          } else if (remaining_starts_with(U"/")) {
            state_ = State::PathOrAuthority;
            // Steps over the slash just seen, so the next state looks at what follows it.
            ++pointer_;
          } else {
            // With no slash after the colon, as in "mailto:x", the path is one plain string
            // without segments. The string must exist before OpaquePath appends to it.
            url_.opaque_path_ = std::string();
            state_ = State::OpaquePath;
          }
        } else {
          buffer_.clear();
          state_ = State::NoScheme;
          // What looked like a scheme was not one, so reading starts over: "foo/bar" is taken as a
          // scheme up to the slash and then read again from the "f" as a relative reference.
          pointer_ = kBeforeStart;
        }
        break;

      case State::NoScheme:
        if (base_ == nullptr) return ParseError::RelativeUrlWithoutBase;
        // An opaque path has no segments to resolve against, so a reference to such a base can do
        // no more than replace the fragment.
        if (base_->opaque_path_ && c != '#') return ParseError::RelativeUrlWithCannotBeABaseBase;
        if (base_->opaque_path_) {
          url_.scheme_ = base_->scheme_;
          copy_path_from_base();
          url_.query_ = base_->query_;
          url_.fragment_ = std::string();
          state_ = State::Fragment;
        } else if (base_->scheme_ != "file") {
          state_ = State::Relative;
          --pointer_;
        } else {
          state_ = State::File;
          --pointer_;
        }
        break;

      case State::SpecialRelativeOrAuthority:
        if (c == '/' && remaining_starts_with(U"/")) {
          // Two slashes mean a new authority even though the scheme matches the base; without them
          // "http:x" is resolved relative to an http base.
          state_ = State::SpecialAuthorityIgnoreSlashes;
          ++pointer_;
        } else {
          state_ = State::Relative;
          --pointer_;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state_ = State::Authority;
        } else {
          state_ = State::Path;
          --pointer_;
        }
        break;

      case State::Relative:
        // Set before the backslash test, which depends on the scheme.
        url_.scheme_ = base_->scheme_;
        if (c == '/' || special_backslash(c)) {
          state_ = State::RelativeSlash;
        } else {
          // Copies everything but the fragment, then replaces what the reference supplies. At the
          // end of input nothing is replaced, so an empty reference gives the base without its
          // fragment.
          copy_authority_from_base();
          copy_path_from_base();
          url_.query_ = base_->query_;
          if (c == '?') {
            url_.query_ = std::string();
            state_ = State::Query;
          } else if (c == '#') {
            url_.fragment_ = std::string();
            state_ = State::Fragment;
          } else if (c != kEof) {
            url_.query_.reset();
            // The last base segment gives way to the new one: "c" against "/a/b" gives "/a/c".
            shorten_path();
            state_ = State::Path;
            --pointer_;
          }
        }
        break;

      case State::RelativeSlash:
        if (special() && (c == '/' || c == '\\')) {
          state_ = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
          state_ = State::Authority;
        } else {
          // A single leading slash keeps the base's authority but not its path or query.
          copy_authority_from_base();
          state_ = State::Path;
          --pointer_;
        }
        break;

      case State::SpecialAuthoritySlashes:
        state_ = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && remaining_starts_with(U"/")) ++pointer_;
        else --pointer_;
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state_ = State::Authority;
          --pointer_;
        }
        break;

      case State::Authority:
        if (c == '@') {
          // An "@" is known to be the last one when the authority ends, so each earlier one turns
          // into user text: "a@b@h" gives the user name "a%40b" and the host "h".
          if (at_sign_seen_) buffer_.insert(0, "%40");
          at_sign_seen_ = true;
          // The buffer holds raw code points; an earlier "@" was put back
          // as "%40", which the userinfo set leaves alone.
          for (const char32_t cp : detail::decode_utf8(buffer_)) {
            // The first colon separates name from password; later ones are encoded into the
            // password as "%3A".
            if (cp == ':' && !password_token_seen_) {
              password_token_seen_ = true;
              continue;
            }
            append_code_point_encoded(password_token_seen_ ? url_.password_ : url_.username_, cp,
                                      EncodeSet::Userinfo);
          }
          buffer_.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || special_backslash(c)) {
          // Credentials with nothing after the "@" are refused for non-special schemes as well.
          if (at_sign_seen_ && buffer_.empty()) return ParseError::EmptyHost;
          // Goes back to reread as a host what follows the last "@". pointer_ counts code points,
          // so the buffer's byte length would go too far for non-ASCII text; the extra 1 offsets
          // the loop's increment. With "ab" in the buffer and the pointer at 9, it drops to 6 and
          // the next step reads 7, the "a".
          pointer_ -= detail::code_point_count(buffer_) + 1;
          buffer_.clear();
          state_ = State::Host;
        } else {
          detail::append_utf8(buffer_, c);
        }
        break;

      case State::Host:
        // Colons between brackets belong to an IPv6 address and do not start a port.
        if (c == ':' && !inside_brackets_) {
          if (buffer_.empty()) return ParseError::EmptyHost;
          if (!parse_buffer_as_host()) return error_;
          buffer_.clear();
          state_ = State::Port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || special_backslash(c)) {
          --pointer_;
          // A special scheme must have a host, and testing here reports EmptyHost; the host parser
          // would answer empty text with IdnaError. Other schemes accept an empty host.
          if (special() && buffer_.empty()) return ParseError::EmptyHost;
          if (!parse_buffer_as_host()) return error_;
          buffer_.clear();
          state_ = State::PathStart;
        } else {
          if (c == '[') inside_brackets_ = true;
          if (c == ']') inside_brackets_ = false;
          detail::append_utf8(buffer_, c);
        }
        break;

      case State::Port:
        if (is_ascii_digit(c)) {
          // Saturates: any value past 65535 fails alike, leading zeros are fine.
          port_value_ = std::min<uint32_t>(port_value_ * 10 + (c - '0'), 65536);
          port_digits_ = true;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' || special_backslash(c)) {
          if (port_digits_) {
            if (port_value_ > 65535) return ParseError::InvalidPort;
            const auto known = default_port(url_.scheme_);
            if (known && *known == port_value_) url_.port_.reset();
            else url_.port_ = static_cast<uint16_t>(port_value_);
          }
          state_ = State::PathStart;
          --pointer_;
        } else {
          return ParseError::InvalidPort;
        }
        break;

      case State::File:
        // Needed because a relative reference against a file base arrives here without a scheme of
        // its own.
        url_.scheme_ = "file";
        set_empty_host();
        if (c == '/' || c == '\\') {
          state_ = State::FileSlash;
        } else if (base_ != nullptr && base_->scheme_ == "file") {
          copy_host_from_base();
          copy_path_from_base();
          url_.query_ = base_->query_;
          if (c == '?') {
            url_.query_ = std::string();
            state_ = State::Query;
          } else if (c == '#') {
            url_.fragment_ = std::string();
            state_ = State::Fragment;
          } else if (c != kEof) {
            url_.query_.reset();
            // A reference that begins with a drive letter replaces the base's whole path; anything
            // else replaces its last segment.
            if (!starts_with_windows_drive_letter(in_, pointer_)) shorten_path();
            else url_.segments_.clear();
            state_ = State::Path;
            --pointer_;
          }
        } else {
          state_ = State::Path;
          --pointer_;
        }
        break;

      case State::FileSlash:
        if (c == '/' || c == '\\') {
          state_ = State::FileHost;
        } else {
          if (base_ != nullptr && base_->scheme_ == "file") {
            copy_host_from_base();
            if (!starts_with_windows_drive_letter(in_, pointer_) && !base_->segments_.empty() &&
                is_normalized_windows_drive_letter(base_->segments_[0]))
              url_.segments_.push_back(base_->segments_[0]);
          }
          state_ = State::Path;
          --pointer_;
        }
        break;

      case State::FileHost:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer_;
          if (is_windows_drive_letter(buffer_)) {
            // A drive letter, not a host: the path state takes the buffer.
            state_ = State::Path;
          } else if (buffer_.empty()) {
            set_empty_host();
            state_ = State::PathStart;
          } else {
            if (!parse_buffer_as_host()) return error_;
            // Compared after host parsing has lowered the case, so "LOCALHOST" also becomes the
            // empty host.
            if (url_.host_ == "localhost") set_empty_host();
            buffer_.clear();
            state_ = State::PathStart;
          }
        } else {
          detail::append_utf8(buffer_, c);
        }
        break;

      case State::PathStart:
        if (special()) {
          state_ = State::Path;
          if (c != '/' && c != '\\') --pointer_;
        } else if (c == '?') {
          url_.query_ = std::string();
          state_ = State::Query;
        } else if (c == '#') {
          url_.fragment_ = std::string();
          state_ = State::Fragment;
        } else if (c != kEof) {
          state_ = State::Path;
          if (c != '/') --pointer_;
        }
        break;

      case State::Path:
        if (c == kEof || c == '/' || special_backslash(c) || c == '?' || c == '#') {
          const bool slash = c == '/' || special_backslash(c);
          if (is_double_dot_segment(buffer_)) {
            shorten_path();
            // A final ".." names a directory, and the empty segment adds its trailing slash:
            // "/a/b/.." gives "/a/". When a slash follows, the next segment takes that place.
            if (!slash) url_.segments_.emplace_back();
          } else if (is_single_dot_segment(buffer_) && !slash) {
            url_.segments_.emplace_back();
          } else if (!is_single_dot_segment(buffer_)) {
            // Rewrites a leading "C|" as "C:", the form shorten_path protects. In later segments
            // the bar stays.
            if (url_.scheme_ == "file" && url_.segments_.empty() && is_windows_drive_letter(buffer_))
              buffer_[1] = ':';
            url_.segments_.push_back(buffer_);
          }
          buffer_.clear();
          if (c == '?') {
            url_.query_ = std::string();
            state_ = State::Query;
          } else if (c == '#') {
            url_.fragment_ = std::string();
            state_ = State::Fragment;
          }
        } else {
          // Encoded while collecting, so the finished buffer can be stored as a segment unchanged.
          append_code_point_encoded(buffer_, c, EncodeSet::Path);
        }
        break;

      case State::OpaquePath:
        if (c == '?') {
          url_.query_ = std::string();
          state_ = State::Query;
        } else if (c == '#') {
          url_.fragment_ = std::string();
          state_ = State::Fragment;
        } else if (c != kEof) {
          // Encodes controls and non-ASCII bytes but leaves inner spaces and quotes as they are.
          append_code_point_encoded(*url_.opaque_path_, c, EncodeSet::C0Control);
        }
        break;

      case State::Query:
        if (c == '#' || c == kEof) {
          // The query is encoded in one go at its end; special schemes also encode the apostrophe.
          detail::append_percent_encoded(*url_.query_, buffer_,
                                         special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
          buffer_.clear();
          if (c == '#') {
            url_.fragment_ = std::string();
            state_ = State::Fragment;
          }
        } else {
          detail::append_utf8(buffer_, c);
        }
        break;

      case State::Fragment:
        // Nothing ends a fragment but the end of input, so a further "#" is kept as text.
        if (c != kEof) append_code_point_encoded(*url_.fragment_, c, EncodeSet::Fragment);
        break;
    }
    // Stop once a step leaves the pointer on the end (a step that backs up
    // from the end runs the end again in its next state).
    if (pointer_ != kBeforeStart && pointer_ >= in_.size()) break;
  }
  url_.serialise();
  if (url_.href_.size() > kMaxUrlBytes) return ParseError::Overflow;
  // url_ is a member, so without the move it would be copied into the result.
  return std::move(url_);
}

namespace {

ParseResult parse_with(std::string_view input, const Url* base) {
  // Comes before decoding, which widens the text to four bytes per code point.
  if (input.size() > kMaxUrlBytes) return ParseError::Overflow;
  return Parser(preprocess(input), base).run();
}

}  // namespace

ParseResult parse(std::string_view input) { return parse_with(input, nullptr); }

ParseResult parse(std::string_view input, const Url& base) { return parse_with(input, &base); }

}  // namespace kobu::whatwg_url
