// Percent-encode sets and percent-decoding of the URL Standard.
#pragma once

#include <string>
#include <string_view>

namespace kobu::whatwg_url::detail {

// The sets the parser uses; each holds the C0 controls and everything
// above U+007E, plus the ASCII characters listed.
enum class EncodeSet {
  C0Control,     // nothing more
  Fragment,      // space " < > `
  Query,         // space " # < >
  SpecialQuery,  // Query + '
  Path,          // Query + ? ` { }
  Userinfo,      // Path + / : ; = @ [ \ ] ^ |
};

// Whether a byte (of a code point's UTF-8 form) is encoded by the set.
bool in_encode_set(unsigned char byte, EncodeSet set);

// Appends utf8 (well-formed UTF-8) with every byte in the set written as %XX.
void append_percent_encoded(std::string& out, std::string_view utf8, EncodeSet set);

// Turns each %XX (hex digits in either case) into its byte; any other "%"
// stays as it is.
std::string percent_decode(std::string_view input);

bool is_ascii_hex_digit(char32_t c);

}  // namespace kobu::whatwg_url::detail
