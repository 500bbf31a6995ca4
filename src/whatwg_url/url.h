// WHATWG URL parsing and serialisation.
//
// parse() follows the URL Standard's basic URL parser (no state override):
// leading and trailing C0 controls and spaces are dropped, tabs and newlines
// removed anywhere, special schemes (ftp, file, http, https, ws, wss) get
// their authority, backslash, dot-segment and default-port handling, domains
// go through UTS #46 ToASCII (ICU), IPv4 hosts in any of their short, octal
// or hex forms are normalised to dotted decimal, IPv6 hosts are compressed.
//
// Input is UTF-8; ill-formed bytes are read as U+FFFD. Every serialised
// component is ASCII (anything outside ASCII is percent-encoded or
// IDNA-encoded).
//
// A failed parse yields a ParseError whose message() is one fixed phrase,
// e.g. "relative URL without a base" or "empty host"; callers put it into
// their own messages unchanged.
//
// parse() keeps no state: any thread may call it at any time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobu::whatwg_url {

enum class ParseError {
  EmptyHost,                         // "empty host"
  IdnaError,                         // "invalid international domain name"
  InvalidPort,                       // "invalid port number"
  InvalidIpv4Address,                // "invalid IPv4 address"
  InvalidIpv6Address,                // "invalid IPv6 address"
  InvalidDomainCharacter,            // "invalid domain character"
  RelativeUrlWithoutBase,            // "relative URL without a base"
  RelativeUrlWithCannotBeABaseBase,  // "relative URL with a cannot-be-a-base base"
  Overflow,                          // "URLs more than 4 GB are not supported"
};

// The fixed phrase of an error.
std::string_view message(ParseError error);

// What the host of a URL is. None: the URL has no host at all (mailto:x,
// data:..., foo:bar). Empty: an empty host (file:///x, foo://).
enum class HostKind { None, Empty, Domain, Ipv4, Ipv6, Opaque };

class Url {
 public:
  // The full serialisation, fragment included.
  const std::string& href() const { return href_; }

  // Lower case, without the ":".
  const std::string& scheme() const { return scheme_; }
  // ftp, file, http, https, ws or wss.
  bool is_special() const;

  // Percent-encoded; empty when absent.
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }

  // The serialised host: a lower-case ASCII domain, dotted-decimal IPv4,
  // bracketed compressed IPv6 ("[::1]"), a percent-encoded opaque host, or
  // "" for an empty host. Nothing when host_kind() is None.
  const std::optional<std::string>& host() const { return host_; }
  HostKind host_kind() const { return host_kind_; }
  // The IPv4 address as a number, when host_kind() is Ipv4.
  std::optional<uint32_t> ipv4() const;
  // The eight 16-bit pieces, when host_kind() is Ipv6.
  std::optional<std::array<uint16_t, 8>> ipv6() const;

  // The port as written, or nothing when none was written or it is the
  // scheme's default port (http://a:80/ has no port).
  std::optional<uint16_t> port() const { return port_; }
  // port(), else the scheme's default port, else nothing.
  std::optional<uint16_t> port_or_known_default() const;

  // The serialised path: "/a/b" for a hierarchical path ("" when it has no
  // segments), or the opaque path text of a URL such as mailto:x.
  std::string path() const;
  bool has_opaque_path() const { return opaque_path_.has_value(); }
  // The segments of a hierarchical path (empty for an opaque path).
  const std::vector<std::string>& path_segments() const { return segments_; }

  // Percent-encoded, without the leading "?" / "#"; nothing when absent,
  // "" when the URL ends in a bare "?" / "#".
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }

 private:
  friend class Parser;
  void serialise();

  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  HostKind host_kind_ = HostKind::None;
  uint32_t ipv4_ = 0;
  std::array<uint16_t, 8> ipv6_{};
  std::optional<uint16_t> port_;
  std::optional<std::string> opaque_path_;
  std::vector<std::string> segments_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
  std::string href_;
};

// Either a Url or a ParseError.
class ParseResult {
 public:
  ParseResult(Url url) : url_(std::move(url)) {}
  ParseResult(ParseError error) : error_(error) {}

  bool ok() const { return url_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const Url& value() const { return *url_; }
  const Url& operator*() const { return *url_; }
  const Url* operator->() const { return &*url_; }
  // Only when !ok().
  ParseError error() const { return error_; }
  std::string_view error_message() const { return message(error_); }

 private:
  std::optional<Url> url_;
  ParseError error_ = ParseError::EmptyHost;
};

// Parses an absolute URL.
ParseResult parse(std::string_view input);
// Parses input against a base URL (relative references resolve against it).
ParseResult parse(std::string_view input, const Url& base);

// The scheme's default port: ftp 21, http 80, https 443, ws 80, wss 443.
std::optional<uint16_t> default_port(std::string_view scheme);

}  // namespace kobu::whatwg_url
