#include "src/whatwg_url/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace url = kobu::whatwg_url;
using url::HostKind;

namespace {

struct HostCase {
  std::string input;
  std::optional<std::string> host;  // serialised
  HostKind kind;
};

class HostSerialisation : public testing::TestWithParam<HostCase> {};

TEST_P(HostSerialisation, GivesHostAndKind) {
  const HostCase& c = GetParam();
  const auto r = url::parse(c.input);
  ASSERT_TRUE(r) << c.input << ": " << r.error_message();
  EXPECT_EQ(r->host(), c.host) << c.input;
  EXPECT_EQ(r->host_kind(), c.kind) << c.input;
}

// What the private-host rule and the proxy checks read from a URL.
INSTANTIATE_TEST_SUITE_P(
    Url, HostSerialisation,
    testing::Values(
        HostCase{"http://LOCALHOST/", "localhost", HostKind::Domain},
        HostCase{"http://printer.LOCAL:631/", "printer.local", HostKind::Domain},
        HostCase{"http://0x7f.1/", "127.0.0.1", HostKind::Ipv4},
        HostCase{"http://127.1:8080/", "127.0.0.1", HostKind::Ipv4},
        HostCase{"http://[::1]:8080/", "[::1]", HostKind::Ipv6},
        HostCase{"https://[FD12:0:0::3]", "[fd12::3]", HostKind::Ipv6},
        HostCase{"http:localhost", "localhost", HostKind::Domain},
        HostCase{"  \tsc://X", "X", HostKind::Opaque},
        HostCase{" http://LocalHost/\n", "localhost", HostKind::Domain},
        HostCase{"http://b\xC3\xBC" "cher.de/", "xn--bcher-kva.de", HostKind::Domain},
        HostCase{"socks5://Proxy.Example:1080", "Proxy.Example", HostKind::Opaque},
        HostCase{"foo://127.1/", "127.1", HostKind::Opaque},
        HostCase{"foo://[::1]/", "[::1]", HostKind::Ipv6},
        HostCase{"socks5://", "", HostKind::Empty},
        HostCase{"file:///etc/hosts", "", HostKind::Empty},
        HostCase{"file://localhost/etc/hosts", "", HostKind::Empty},
        HostCase{"file://server/share", "server", HostKind::Domain},
        HostCase{"localhost:3000", std::nullopt, HostKind::None},
        HostCase{"socks5:proxy", std::nullopt, HostKind::None},
        HostCase{"mailto:someone@localhost", std::nullopt, HostKind::None},
        HostCase{"data:text/plain,hi", std::nullopt, HostKind::None}));

struct ErrorCase {
  std::string input;
  url::ParseError error;
  std::string message;
};

class ParseErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, FailWithTheirMessage) {
  const ErrorCase& c = GetParam();
  const auto r = url::parse(c.input);
  ASSERT_FALSE(r) << c.input << " parsed as " << r->href();
  EXPECT_EQ(r.error(), c.error) << c.input;
  EXPECT_EQ(r.error_message(), c.message) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Url, ParseErrors,
    testing::Values(
        ErrorCase{"127.0.0.1:8080", url::ParseError::RelativeUrlWithoutBase, "relative URL without a base"},
        ErrorCase{":8080", url::ParseError::RelativeUrlWithoutBase, "relative URL without a base"},
        ErrorCase{"", url::ParseError::RelativeUrlWithoutBase, "relative URL without a base"},
        ErrorCase{"http://", url::ParseError::EmptyHost, "empty host"},
        ErrorCase{"http://:8080", url::ParseError::EmptyHost, "empty host"},
        ErrorCase{"socks5://:1080", url::ParseError::EmptyHost, "empty host"},
        ErrorCase{"https://user@/", url::ParseError::EmptyHost, "empty host"},
        ErrorCase{"http://h:65536/", url::ParseError::InvalidPort, "invalid port number"},
        ErrorCase{"http://h:8o/", url::ParseError::InvalidPort, "invalid port number"},
        ErrorCase{"http://1.2.3.256/", url::ParseError::InvalidIpv4Address, "invalid IPv4 address"},
        ErrorCase{"http://10.0.0.09/", url::ParseError::InvalidIpv4Address, "invalid IPv4 address"},
        ErrorCase{"http://[::1/", url::ParseError::InvalidIpv6Address, "invalid IPv6 address"},
        ErrorCase{"http://[1::2::3]/", url::ParseError::InvalidIpv6Address, "invalid IPv6 address"},
        ErrorCase{"http://ex ample.com/", url::ParseError::InvalidDomainCharacter, "invalid domain character"},
        ErrorCase{"http://a%25b/", url::ParseError::InvalidDomainCharacter, "invalid domain character"},
        ErrorCase{"foo://a<b/", url::ParseError::InvalidDomainCharacter, "invalid domain character"},
        ErrorCase{"http://xn--a.com/", url::ParseError::IdnaError, "invalid international domain name"},
        ErrorCase{"http://%C2%AD/", url::ParseError::IdnaError, "invalid international domain name"},
        ErrorCase{"http://a\xE2\x80\x8D" "b/", url::ParseError::IdnaError, "invalid international domain name"}));

TEST(UrlParse, RelativeAgainstAnOpaqueBaseFails) {
  const auto base = url::parse("sc:opaque?q");
  ASSERT_TRUE(base);
  const auto r = url::parse("x", *base);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error_message(), "relative URL with a cannot-be-a-base base");
  // Only a fragment may be resolved against such a base.
  const auto fragment = url::parse("#f", *base);
  ASSERT_TRUE(fragment);
  EXPECT_EQ(fragment->href(), "sc:opaque?q#f");
}

TEST(UrlParse, ProxyUrlTextsKeepSchemeAndHostApart) {
  const auto typed = url::parse("HTTP://Proxy:8080/");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->scheme(), "http");
  EXPECT_EQ(typed->host(), "proxy");
  EXPECT_EQ(typed->port(), 8080);

  // Without a scheme of its own "proxy:8080" is the scheme proxy and a path.
  const auto bare = url::parse("proxy:8080");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->scheme(), "proxy");
  EXPECT_EQ(bare->host_kind(), HostKind::None);
  EXPECT_TRUE(bare->has_opaque_path());
  EXPECT_EQ(bare->path(), "8080");

  const auto creds = url::parse("socks5h://us%20er:p@ss@h:1080");
  ASSERT_TRUE(creds);
  EXPECT_EQ(creds->username(), "us%20er");
  EXPECT_EQ(creds->password(), "p%40ss");
  EXPECT_EQ(creds->host(), "h");
  EXPECT_EQ(creds->port(), 1080);
}

struct PortCase {
  std::string input;
  std::optional<uint16_t> port;
  std::optional<uint16_t> port_or_default;
  std::string href;
};

class Ports : public testing::TestWithParam<PortCase> {};

TEST_P(Ports, DefaultPortsAreDropped) {
  const PortCase& c = GetParam();
  const auto r = url::parse(c.input);
  ASSERT_TRUE(r) << c.input;
  EXPECT_EQ(r->port(), c.port) << c.input;
  EXPECT_EQ(r->port_or_known_default(), c.port_or_default) << c.input;
  EXPECT_EQ(r->href(), c.href);
}

INSTANTIATE_TEST_SUITE_P(
    Url, Ports,
    testing::Values(PortCase{"http://h:80/", std::nullopt, 80, "http://h/"},
                    PortCase{"http://h:0080/", std::nullopt, 80, "http://h/"},
                    PortCase{"http://h/", std::nullopt, 80, "http://h/"},
                    PortCase{"http://h:443/", 443, 443, "http://h:443/"},
                    PortCase{"https://h:443/", std::nullopt, 443, "https://h/"},
                    PortCase{"ws://h:80/", std::nullopt, 80, "ws://h/"},
                    PortCase{"wss://h:443/", std::nullopt, 443, "wss://h/"},
                    PortCase{"ftp://h:21/", std::nullopt, 21, "ftp://h/"},
                    PortCase{"http://h:/", std::nullopt, 80, "http://h/"},
                    PortCase{"http://h:0/", 0, 0, "http://h:0/"},
                    PortCase{"http://h:65535/", 65535, 65535, "http://h:65535/"},
                    PortCase{"socks5://h:1080", 1080, 1080, "socks5://h:1080"},
                    PortCase{"foo://h:80/", 80, 80, "foo://h:80/"},
                    PortCase{"foo://h/", std::nullopt, std::nullopt, "foo://h/"}));

struct HrefCase {
  std::string input;
  std::string href;
};

class Serialisation : public testing::TestWithParam<HrefCase> {};

TEST_P(Serialisation, GivesHref) {
  const HrefCase& c = GetParam();
  const auto r = url::parse(c.input);
  ASSERT_TRUE(r) << c.input << ": " << r.error_message();
  EXPECT_EQ(r->href(), c.href) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Url, Serialisation,
    testing::Values(
        // Leading and trailing C0 controls and spaces go; tabs and newlines
        // go everywhere; a no-break space is kept (and encoded).
        HrefCase{"\x01 \x1f http://h/ \x7f", "http://h/%20%7F"},
        HrefCase{" \n http://h/ \t ", "http://h/"},
        HrefCase{"ht\ttp://e\nxample.c\rom/a\tb", "http://example.com/ab"},
        HrefCase{"http://h/\xC2\xA0", "http://h/%C2%A0"},
        // Backslashes are slashes in special URLs only.
        HrefCase{"http:\\\\h\\a\\b", "http://h/a/b"},
        HrefCase{"foo://h/a\\b", "foo://h/a\\b"},
        // Dot segments, percent-encoded ones too.
        HrefCase{"http://h/a/b/../c/./d", "http://h/a/c/d"},
        HrefCase{"http://h/a/%2e%2E/b/.%2e", "http://h/"},
        HrefCase{"http://h/..", "http://h/"},
        HrefCase{"foo://h/a/..", "foo://h/"},
        HrefCase{"foo:/.//p", "foo:/.//p"},
        // Each component has its own percent-encode set.
        HrefCase{"http://h/ \"<>`{}^|?q= \"<>'`{}#f \"<>`{}",
                 "http://h/%20%22%3C%3E%60%7B%7D^|?q=%20%22%3C%3E%27`{}#f%20%22%3C%3E%60{}"},
        HrefCase{"foo://h/?q='", "foo://h/?q='"},
        HrefCase{"http://u\xC3\xA9:p;w=d@h/", "http://u%C3%A9:p%3Bw%3Dd@h/"},
        HrefCase{"http://h/%zz%41?%zz", "http://h/%zz%41?%zz"},
        HrefCase{"mailto:a b\x01@x", "mailto:a b%01@x"},
        HrefCase{"http://h/p?#", "http://h/p?#"},
        HrefCase{"http://h", "http://h/"},
        HrefCase{"foo://h", "foo://h"},
        // Windows drive letters in file URLs.
        HrefCase{"file:///C|/x", "file:///C:/x"},
        HrefCase{"file:c:\\x\\..\\..", "file:///c:/"},
        // Ill-formed UTF-8 reads as U+FFFD, one per maximal subpart.
        HrefCase{"http://h/\xE0\x80x\xF0\x9F\x98", "http://h/%EF%BF%BD%EF%BF%BDx%EF%BF%BD"}));

TEST(UrlParse, ResolvesAgainstABase) {
  const auto base = url::parse("https://user:pw@base.org:8443/a/b/c?q#f");
  ASSERT_TRUE(base);
  const struct {
    std::string input, href;
  } cases[] = {
      {"d", "https://user:pw@base.org:8443/a/b/d"},
      {"../d", "https://user:pw@base.org:8443/a/d"},
      {"/d", "https://user:pw@base.org:8443/d"},
      {"\\d", "https://user:pw@base.org:8443/d"},
      {"//other/d", "https://other/d"},
      {"?x", "https://user:pw@base.org:8443/a/b/c?x"},
      {"#g", "https://user:pw@base.org:8443/a/b/c?q#g"},
      {"", "https://user:pw@base.org:8443/a/b/c?q"},
      {"https:d", "https://user:pw@base.org:8443/a/b/d"},
      {"http:d", "http://d/"},
  };
  for (const auto& c : cases) {
    const auto r = url::parse(c.input, *base);
    ASSERT_TRUE(r) << c.input;
    EXPECT_EQ(r->href(), c.href) << c.input;
  }
}

TEST(UrlParse, ComponentsOfAFullUrl) {
  const auto r = url::parse("HTTPS://u:p@Example.COM:8443/a%20b/c?x=1&y#frag");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->scheme(), "https");
  EXPECT_TRUE(r->is_special());
  EXPECT_EQ(r->username(), "u");
  EXPECT_EQ(r->password(), "p");
  EXPECT_EQ(r->host(), "example.com");
  EXPECT_EQ(r->port(), 8443);
  EXPECT_EQ(r->path(), "/a%20b/c");
  EXPECT_EQ(r->path_segments(), (std::vector<std::string>{"a%20b", "c"}));
  EXPECT_FALSE(r->has_opaque_path());
  EXPECT_EQ(r->query(), "x=1&y");
  EXPECT_EQ(r->fragment(), "frag");
  EXPECT_EQ(r->href(), "https://u:p@example.com:8443/a%20b/c?x=1&y#frag");

  const auto bare = url::parse("http://h/p");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->query(), std::nullopt);
  EXPECT_EQ(bare->fragment(), std::nullopt);
  const auto empty = url::parse("http://h/p?#");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->query(), "");
  EXPECT_EQ(empty->fragment(), "");
}

TEST(UrlParse, AddressAccessors) {
  const auto v4 = url::parse("http://0xC0.0250.0x1.1/");
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->host(), "192.168.1.1");
  EXPECT_EQ(v4->ipv4(), 0xC0A80101u);
  EXPECT_EQ(v4->ipv6(), std::nullopt);

  const auto v6 = url::parse("http://[fe80::1:2]/");
  ASSERT_TRUE(v6);
  const std::array<uint16_t, 8> pieces{0xfe80, 0, 0, 0, 0, 0, 1, 2};
  EXPECT_EQ(v6->ipv6(), pieces);
  EXPECT_EQ(v6->ipv4(), std::nullopt);

  const auto domain = url::parse("http://example.com/");
  ASSERT_TRUE(domain);
  EXPECT_EQ(domain->ipv4(), std::nullopt);
  EXPECT_EQ(domain->ipv6(), std::nullopt);
}

TEST(UrlParse, SpecialSchemesAndTheirDefaultPorts) {
  const struct {
    const char* scheme;
    std::optional<uint16_t> port;
  } cases[] = {{"http", 80}, {"https", 443}, {"ws", 80},  {"wss", 443},
               {"ftp", 21},  {"file", std::nullopt}, {"socks5", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(url::default_port(c.scheme), c.port) << c.scheme;
}

}  // namespace
