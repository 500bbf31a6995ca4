#include <gtest/gtest.h>

#include "src/request_log/private_host.h"
#include "src/request_log/public_address.h"

namespace kobu::request_log {
namespace {

TEST(PrivateHost, HostTexts) {
  struct Case { std::string host; bool local; };
  for (const Case& c : std::vector<Case>{
           {"localhost", true}, {"LOCALHOST", true}, {"LocalHost", true}, {" localhost\n", true},
           {"[localhost]", true}, {"[[10.0.0.1]]", true}, {"127.0.0.1", true}, {"", false}, {"[]", false},
           {"[ ::1 ]", false}, {"localhost.", false}, {"api.localhost", false},
           {"printer.local", true}, {".local", true}, {"db.internal", true}, {".internal", true},
           {"printer.LOCAL", false}, {"db.Internal", false}, {"local", false}, {"localhost.localdomain", false},
           {"10.255.255.255", true}, {"127.8.8.8", true}, {"169.254.0.1", true}, {"172.16.0.1", true},
           {"172.31.255.255", true}, {"192.168.0.1", true}, {"11.0.0.1", false}, {"169.253.0.1", false},
           {"172.15.255.255", false}, {"172.32.0.1", false}, {"192.169.0.1", false}, {"0.0.0.0", false},
           {"100.64.0.1", false}, {"255.255.255.255", false}, {"010.0.0.1", false}, {"127.1", false},
           {"::1", true}, {"FC00::1", true}, {"fdff::", true}, {"fe80::1", true}, {"febf::1", true},
           {"::", false}, {"fec0::1", false}, {"::ffff:127.0.0.1", false}, {"::ffff:10.0.0.1", false},
           {"fe80::1%en0", false}, {"[::1]", true}, {"0:0:0:0:0:0:0:1", true}, {"203.0.113.7", false},
       }) {
    EXPECT_EQ(is_private_or_local_host(c.host), c.local) << "'" << c.host << "'";
  }
}

TEST(PrivateHost, UrlHosts) {
  struct Case { std::string url; bool local; };
  for (const Case& c : std::vector<Case>{
           {"http://printer.LOCAL/", true}, {"http://127.1/", true}, {"http://0x7f.1/", true},
           {"http://LOCALHOST:3000/x", true}, {"http://[::1]:8080/", true}, {"https://[fd12::3]/", true},
           {"  http://localhost/  ", true}, {"http:localhost", true}, {"http://example.com/", false},
           {"not a url", false}, {"localhost:3000", false}, {"mailto:me@localhost", false},
           {"file:///etc/hosts", false}, {"http://10.1.2.3/", true}, {"http://8.8.8.8/", false},
       }) {
    EXPECT_EQ(url_uses_private_host(c.url), c.local) << c.url;
  }
}

// The lookup's answer decoding beyond ASCII: pairs, lone halves and a cut-off last unit.
TEST(PublicAddress, AnswerTextDecoding) {
  const std::string R = "\xEF\xBF\xBD";
  const std::string utf16be = "text/plain;charset=utf-16be", utf16le = "text/plain; charset=utf-16le";
  struct Case { std::string bytes; const std::string* content_type; std::string text; };
  for (const Case& c : std::vector<Case>{
           {std::string("\xFF\xFE" "A\0\xE9\0\xAC\x20", 8), nullptr, "A\xC3\xA9\xE2\x82\xAC"},
           {std::string("\xFE\xFF\xD8\x3D\xDE\0", 6), nullptr, "\xF0\x9F\x98\x80"},  // surrogate pair
           {std::string("\xD8\x3D\0A", 4), &utf16be, R + "A"},             // high half alone
           {std::string("\xDE\0\0A", 4), &utf16be, R + "A"},                // low half alone
           {std::string("A\0B", 3), nullptr, std::string("A\0B", 3)},       // no charset: UTF-8
           {std::string("A\0B", 3), &utf16le, "A" + R},                     // odd last byte
           {"\xEF\xBB\xBF" "1.2.3.4\xFF", &utf16le, "1.2.3.4" + R},         // the mark wins
       }) {
    EXPECT_EQ(decode_answer_text(c.bytes, c.content_type), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace kobu::request_log
