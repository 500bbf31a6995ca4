// Percent-encode sets and percent-decoding of the URL Standard.
#pragma once

#include <string>
#include <string_view>

namespace kobu::whatwg_url::detail {

// Each set contains the one before it, plus a few ASCII characters
// (SpecialQuery branches off Query; Path continues from Query).
enum class EncodeSet {
  C0Control,       // C0 controls and everything above U+007E
  Fragment,        // + space " < > `
  Query,           // C0Control + space " # < >
  SpecialQuery,    // Query + '
  Path,            // Query + ? ` { }
  Userinfo,        // Path + / : ; = @ [ \ ] ^ |
  Component,       // Userinfo + $ % & + ,
  FormUrlencoded,  // Component + ! ' ( ) ~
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
