#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/whatwg_url/host.h"
#include "src/whatwg_url/idna.h"

namespace detail = kobu::whatwg_url::detail;

namespace {

TEST(Ipv4, ParsesEveryFormTheStandardAllows) {
  const struct {
    const char* text;
    std::optional<uint32_t> address;
  } cases[] = {
      {"127.0.0.1", 0x7F000001},
      {"0x7f.1", 0x7F000001},
      {"127.1", 0x7F000001},
      {"0177.0.0.1", 0x7F000001},
      {"0X7F.0x0.00.01", 0x7F000001},
      {"2130706433", 0x7F000001},
      {"0x7F000001", 0x7F000001},
      {"10.1.65535", 0x0A01FFFF},
      {"1.2.3.4.", 0x01020304},
      {"0x", 0},
      {"0", 0},
      {"4294967295", 0xFFFFFFFF},
      {"4294967296", std::nullopt},
      {"1.16777215", 0x01FFFFFF},
      {"1.16777216", std::nullopt},
      {"1.2.65536", std::nullopt},
      {"256.0.0.1", std::nullopt},
      {"1.2.3.256", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..2", std::nullopt},
      {"08", std::nullopt},
      {"0x1g", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::parse_ipv4(c.text), c.address) << c.text;
}

TEST(Ipv4, OnlyADomainEndingInANumberIsReadAsAnAddress) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"a.1", true},      {"a.0x1f", true}, {"a.1.", true},   {"09", true},
      {"0x", true},       {"1.a", false},   {"a.0xg", false}, {"a.1..", false},
      {"example", false}, {".", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(detail::ends_in_a_number(c.text), c.number) << c.text;
}

TEST(Ipv4, SerialisesDottedDecimal) {
  EXPECT_EQ(detail::serialise_ipv4(0x7F000001), "127.0.0.1");
  EXPECT_EQ(detail::serialise_ipv4(0), "0.0.0.0");
  EXPECT_EQ(detail::serialise_ipv4(0xFFFFFFFF), "255.255.255.255");
}

TEST(Ipv6, ParsesAndSerialisesCompressed) {
  const struct {
    const char* text;
    const char* serialised;
  } cases[] = {
      {"::1", "::1"},
      {"::", "::"},
      {"0:0:0:0:0:0:0:0", "::"},
      {"1::", "1::"},
      {"FE80::AB:cd", "fe80::ab:cd"},
      {"0001:0002:0000:0000:0000:0000:0000:0008", "1:2::8"},
      // A single zero piece is never compressed.
      {"1:0:2:3:4:5:6:7", "1:0:2:3:4:5:6:7"},
      // The longest run wins; of two equally long runs the first.
      {"1:0:0:2:0:0:0:3", "1:0:0:2::3"},
      {"1:0:0:2:0:0:3:4", "1::2:0:0:3:4"},
      {"::ffff:127.0.0.1", "::ffff:7f00:1"},
      {"::1.2.3.4", "::102:304"},
      {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
  };
  for (const auto& c : cases) {
    const auto address = detail::parse_ipv6(c.text);
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(detail::serialise_ipv6(*address), c.serialised) << c.text;
  }
}

TEST(Ipv6, RefusesMalformedAddresses) {
  for (const char* text : {"", ":", ":1", "1:", "1::2::3", "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7",
                           "12345::", "::g", "::1.2.3", "::1.2.3.4.5", "::1.2.3.04", "::1.2.3.256",
                           "1:2:3:4:5:6:7:1.2.3.4", "::.1.2.3", "::1%25en0", " ::1"}) {
    EXPECT_FALSE(detail::parse_ipv6(text)) << text;
  }
}

TEST(Idna, DomainToAsciiFollowsUts46Nontransitional) {
  const struct {
    const char* domain;
    std::optional<std::string> ascii;
  } cases[] = {
      {"example.COM", "example.com"},
      {"B\xC3\xBC" "cher.DE", "xn--bcher-kva.de"},
      {"fa\xC3\x9F.de", "xn--fa-hia.de"},                  // ß stays ß (nontransitional)
      {"\xEF\xBC\xA1\xEF\xBC\xA2.com", "ab.com"},         // fullwidth letters fold
      {"a\xC2\xAD" "b", "ab"},                            // soft hyphen is dropped
      {"\xF0\x9F\x98\x80.com", "xn--e28h.com"},
      {"xn--bcher-kva.de", "xn--bcher-kva.de"},
      {"XN--BCHER-KVA.de", "xn--bcher-kva.de"},
      // Hyphen positions and DNS lengths are not checked.
      {"-a-.b", "-a-.b"},
      {"ab--c.de", "ab--c.de"},
      {"a..b", "a..b"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com"},
      // Punctuation passes here; the host parser refuses it afterwards.
      {"a b", "a b"},
      {"xn--a.com", std::nullopt},                        // bad Punycode
      {"a\xE2\x80\x8D" "b", std::nullopt},                // joiner out of context
      {"\xD9\xA1\xD9\xA2.com", std::nullopt},             // Bidi rule
      {"\xEF\xBF\xBD", std::nullopt},                     // U+FFFD is disallowed
      {"\xC2\xAD", std::nullopt},                         // maps to nothing
  };
  for (const auto& c : cases) EXPECT_EQ(detail::domain_to_ascii(c.domain), c.ascii) << c.domain;
}

TEST(Host, PercentDecodesSpecialHostsButNotOpaqueOnes) {
  const auto special = detail::parse_host("ex%41mple.%63om", false);
  ASSERT_TRUE(std::holds_alternative<detail::Host>(special));
  EXPECT_EQ(std::get<detail::Host>(special).text, "example.com");

  const auto opaque = detail::parse_host("ex%41mple.\xC3\xA9", true);
  ASSERT_TRUE(std::holds_alternative<detail::Host>(opaque));
  EXPECT_EQ(std::get<detail::Host>(opaque).kind, kobu::whatwg_url::HostKind::Opaque);
  EXPECT_EQ(std::get<detail::Host>(opaque).text, "ex%41mple.%C3%A9");
}

}  // namespace
