// Addresses the URL opener refuses although their scheme is admitted.
#include <gtest/gtest.h>

#include <string>

#include "shell/plugins/address_rules.h"

using kobu::plugins::address_safe_to_open;

// An attachment counts only as a parameter name in a mailto query: the same word in an https query
// or in a mail body passes.
TEST(AddressRules, LineBreaksNulAndMailAttachmentsAreRefused) {
  struct Case {
    std::string address;
    bool safe;
  };
  // Names are compared without regard to case and after percent decoding, so att%61ch is attach,
  // while the longer attachments passes. The explicit length carries the text beyond the NUL,
  // where a plain literal would end.
  const Case cases[] = {
      {"https://example.test/docs?a=1&attach=x", true},
      {"mailto:someone@example.test", true},
      {"mailto:someone@example.test?subject=Hi&body=attach%20later", true},
      {"mailto:a@b.test?attachments=none", true},
      {"tel:+15551234", true},
      {"https://example.test/\r\nX-Injected: 1", false},
      {"mailto:a@b.test?subject=Hi%0D%0A\nBcc: c@d.test", false},
      {"mailto:a@b.test\r", false},
      {std::string("https://example.test/\0file:///etc/passwd", 41), false},
      {"mailto:a@b.test?attach=/home/user/.ssh/id_ed25519", false},
      {"mailto:a@b.test?subject=x&ATTACH=/etc/shadow", false},
      {"MAILTO:a@b.test?Attachment=file:///etc/passwd", false},
      {"mailto:a@b.test?att%61ch=/etc/passwd", false},
      {"mailto:?to=a@b.test&attach", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(address_safe_to_open(c.address), c.safe) << c.address;
  }
}
