/*
 * Turns the host part of a URL into a Host or a ParseError, and turns a Host back into text.
 * parse_host picks the route: bracketed text goes to the IPv6 parser, hosts of non-special schemes
 * are kept as opaque text, and the rest is decoded, converted to an ASCII domain and checked for
 * forbidden characters. A domain whose last label looks numeric must then parse as IPv4 or the
 * whole host fails. The functions share no state, so the order of the steps inside parse_host is
 * what carries the rules.
 */
#include "src/whatwg_url/host.h"

#include <vector>

#include "src/whatwg_url/idna.h"
#include "src/whatwg_url/percent_encoding.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::whatwg_url::detail {

namespace {

// '%' is absent on purpose of the opaque route: such hosts are not decoded, so an escape like
// "%41" passes through as written. The domain check below adds '%'.
bool is_forbidden_host_code_point(unsigned char c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The result has at least one part, so callers may use back() without a check: "" gives one empty
// part and "a." gives "a" and "". The parts are views into `s` and live no longer than its text.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// One part of an IPv4 address. Values beyond 2^32 are clamped there: they
// are too large for any position anyway.
std::optional<uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    radix = 16;
    input.remove_prefix(2);
  } else if (input.size() >= 2 && input[0] == '0') {
    radix = 8;
    input.remove_prefix(1);
  }
  // A bare "0x" has lost its prefix by now and counts as zero.
  if (input.empty()) return 0;
  // The clamp keeps the next multiplication far from 64-bit overflow however many digits follow,
  // and the clamped value still exceeds the largest limit parse_ipv4 applies, 2^32.
  constexpr uint64_t kClamp = uint64_t{1} << 33;
  uint64_t value = 0;
  for (char c : input) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    // Catches 8 and 9 in an octal part, so "08" is not a number.
    if (digit >= radix) return std::nullopt;
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    if (value > kClamp) value = kClamp;
  }
  return value;
}

HostResult parse_opaque_host(std::string_view input) {
  for (char c : input)
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c)))
      return ParseError::InvalidDomainCharacter;
  Host host;
  // Empty input gets its own kind, so a URL can have a host that is present but empty.
  host.kind = input.empty() ? HostKind::Empty : HostKind::Opaque;
  append_percent_encoded(host.text, input, EncodeSet::C0Control);
  return host;
}

}  // namespace

bool ends_in_a_number(std::string_view input) {
  std::vector<std::string_view> parts = split_dots(input);
  if (parts.back().empty()) {
    // A lone empty label, from empty text, is not a number; otherwise one trailing dot is dropped,
    // so "1.2.3.4." still counts.
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_digit(c);
    // Plain digits are enough even when the number parser would refuse them: "1.09" is sent to
    // parse_ipv4 and fails there instead of passing as a domain.
    if (all_digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::optional<uint32_t> parse_ipv4(std::string_view input) {
  std::vector<std::string_view> parts = split_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    const auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return std::nullopt;
  // The last part fills all the bytes the earlier parts leave. For "1.2.3" the limit is 2^16, and
  // 3 + (1 << 24) + (2 << 16) gives 1.2.0.3. One to four parts keep the shift between 8 and 32.
  const uint64_t limit = uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<uint32_t>(address);
}

std::optional<std::array<uint16_t, 8>> parse_ipv6(std::string_view input) {
  std::array<uint16_t, 8> address{};
  size_t piece = 0;
  std::optional<size_t> compress;
  size_t p = 0;
  // Reading past the end yields -1, which matches no character, so the lookahead below needs no
  // bounds checks.
  const auto at = [&](size_t i) -> int {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : -1;
  };
  const auto hex = [](int c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };

  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    // The "::" takes up one piece, left at zero; `compress` holds the index just after it, where
    // the pieces to be moved right begin.
    ++piece;
    compress = piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return std::nullopt;
    // The single colon after a piece is consumed further down, so a colon here is the second of a
    // "::". A second "::" would be ambiguous and fails.
    if (at(p) == ':') {
      if (compress) return std::nullopt;
      ++p;
      ++piece;
      compress = piece;
      continue;
    }
    unsigned value = 0;
    size_t length = 0;
    while (length < 4 && hex(at(p)) >= 0) {
      value = value * 16 + static_cast<unsigned>(hex(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      // The digits were read as hex; go back and read them again as the first decimal number. The
      // dotted form fills two pieces, hence the bound of 6 on the starting piece.
      p -= length;
      if (piece > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != -1) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) ++p;
          else return std::nullopt;
        }
        if (!is_digit(static_cast<char>(at(p))) || at(p) == -1) return std::nullopt;
        while (at(p) != -1 && is_digit(static_cast<char>(at(p)))) {
          const int number = at(p) - '0';
          if (ipv4_piece == -1) ipv4_piece = number;
          else if (ipv4_piece == 0) return std::nullopt;
          else ipv4_piece = ipv4_piece * 10 + number;
          if (ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two decimal numbers share a piece: 192.168 becomes 192 * 256 + 168 = 0xC0A8.
        address[piece] = static_cast<uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    } else if (at(p) == ':') {
      ++p;
      // A single colon at the end, as in "1:", has no piece after it.
      if (at(p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece] = static_cast<uint16_t>(value);
    ++piece;
  }
  if (compress) {
    // Moves the pieces after "::" to the right end, leaving zeros in the gap. "1::2" has 1 in
    // piece 0 and 2 in piece 2 with compress 2, so one swap puts the 2 into piece 7.
    size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialise_ipv4(uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out.push_back('.');
  }
  return out;
}

std::string serialise_ipv6(const std::array<uint16_t, 8>& address) {
  // First longest run of at least two zero pieces.
  int best_start = -1, best_len = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    // Strictly longer, so the first of equal runs wins; the starting length of 1 keeps a single
    // zero piece from being shortened.
    if (j - i > best_len) {
      best_start = i;
      best_len = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      // After an earlier piece its own trailing colon is already written, so one more completes
      // the "::".
      out += (i == 0) ? "::" : ":";
      i += best_len - 1;
      continue;
    }
    const uint16_t v = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (v >> shift) & 0xF;
      if (digit != 0 || started || shift == 0) {
        out.push_back(kHex[digit]);
        started = true;
      }
    }
    if (i != 7) out.push_back(':');
  }
  return out;
}

std::string serialise_host(const Host& host) {
  switch (host.kind) {
    case HostKind::Ipv4:
      return serialise_ipv4(host.ipv4);
    case HostKind::Ipv6:
      return "[" + serialise_ipv6(host.ipv6) + "]";
    default:
      return host.text;
  }
}

HostResult parse_host(std::string_view input, bool is_opaque) {
  // Tested before is_opaque, so bracketed IPv6 works for non-special schemes too.
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return ParseError::InvalidIpv6Address;
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return ParseError::InvalidIpv6Address;
    Host host;
    host.kind = HostKind::Ipv6;
    host.ipv6 = *address;
    return host;
  }
  if (is_opaque) return parse_opaque_host(input);

  // Decoding can produce broken UTF-8, and domain_to_ascii requires well-formed text, so the
  // repair comes between the two.
  const std::string domain = to_well_formed_utf8(percent_decode(input));
  const auto ascii = domain_to_ascii(domain);
  if (!ascii) return ParseError::IdnaError;
  // Checked on the converted text, since decoding and mapping can bring forbidden characters in:
  // "a%2Fb" has become "a/b" by now and is refused.
  for (char c : *ascii)
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c)))
      return ParseError::InvalidDomainCharacter;
  Host host;
  if (ends_in_a_number(*ascii)) {
    const auto address = parse_ipv4(*ascii);
    if (!address) return ParseError::InvalidIpv4Address;
    host.kind = HostKind::Ipv4;
    host.ipv4 = *address;
    return host;
  }
  host.kind = HostKind::Domain;
  host.text = *ascii;
  return host;
}

}  // namespace kobu::whatwg_url::detail

