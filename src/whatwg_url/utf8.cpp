#include "src/whatwg_url/utf8.h"

namespace kobu::whatwg_url::detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at bytes[i], advancing i past it. An ill-formed
// sequence advances over its maximal subpart only, so the next valid
// sequence is not swallowed.
char32_t next_code_point(std::string_view bytes, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const Utf8Sequence seq = utf8_sequence_at(bytes, i);
  const size_t at = i;
  i += seq.length;
  if (!seq.valid) return kReplacement;
  switch (seq.length) {
    case 1: return byte(at);
    case 2: return (char32_t{byte(at)} & 0x1F) << 6 | (byte(at + 1) & 0x3F);
    case 3: return (char32_t{byte(at)} & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F);
    default:
      return (char32_t{byte(at)} & 0x07) << 18 | (byte(at + 1) & 0x3F) << 12 | (byte(at + 2) & 0x3F) << 6 |
             (byte(at + 3) & 0x3F);
  }
}

}  // namespace

std::u32string decode_utf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) out.push_back(next_code_point(bytes, i));
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string to_well_formed_utf8(std::string_view bytes) {
  static constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Response bodies are mostly ASCII: copy such runs whole.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      size_t run = i + 1;
      while (run < n && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
      out.append(bytes.substr(i, run - i));
      i = run;
      continue;
    }
    const Utf8Sequence seq = utf8_sequence_at(bytes, i);
    if (seq.valid) {
      out.append(bytes.substr(i, seq.length));
    } else {
      out += kReplacementUtf8;
    }
    i += seq.length;
  }
  return out;
}

size_t code_point_count(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char b : utf8)
    if ((b & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace kobu::whatwg_url::detail
