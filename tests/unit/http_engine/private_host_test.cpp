#include <gtest/gtest.h>

#include "src/request_log/private_host.h"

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

}  // namespace
}  // namespace kobu::request_log
