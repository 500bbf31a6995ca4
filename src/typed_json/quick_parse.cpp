// The quick reader: a strict recursive descent over the JSON grammar. It gives up (no
// answer) on integers of 19 digits or more, numbers out of a double's range and any
// fault, so that those conversions and every error text stay the full reader's.
#include <charconv>
#include <cstdint>

#include "src/typed_json/parse_paths.h"

namespace kobu::typed_json::detail {
namespace {

// Holds a cursor that moves forward through the text while each method consumes one piece of
// grammar and writes into the Value it is given. A false result ends the whole attempt: the cursor
// is not put back and the partly built tree is dropped, so no method has to undo its work.
class QuickReader {
 public:
  QuickReader(std::string_view text, Duplicates duplicates)
      : p_(text.data()), end_(text.data() + text.size()), duplicates_(duplicates) {}

  std::optional<Value> run() {
    Value root;
    skip_space();
    if (!value(root, 0)) return std::nullopt;
    skip_space();
    // Anything but white space after the root value, such as a second value, is a fault.
    if (p_ != end_) return std::nullopt;
    return root;
  }

 private:
  void skip_space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    // The length is compared first so that the view stays inside the text. What follows the word
    // is left to the caller: "truex" matches here and fails at the x.
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // `depth` counts the containers open around the value.
  bool value(Value& out, std::size_t depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object(out, depth);
      case '[':
        return array(out, depth);
      case '"':
        out.kind = Value::Kind::string;
        return string(out.string);
      case 't':
        out.kind = Value::Kind::boolean;
        out.boolean = true;
        return literal("true");
      case 'f':
        out.kind = Value::Kind::boolean;
        out.boolean = false;
        return literal("false");
      case 'n':
        out.kind = Value::Kind::null;
        return literal("null");
      // Any other character is tried as a number, which refuses it when no digit is found.
      default:
        return number(out);
    }
  }

  bool object(Value& out, std::size_t depth) {
    // Matches the full reader's limit: the outermost container has depth 0, so 128 nested
    // containers pass and the 129th is refused.
    if (depth >= kMaxDepth) return false;
    out.kind = Value::Kind::object;
    ++p_;
    skip_space();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      // The reference stays valid while the member is read, because nested values grow their own
      // containers and not this one.
      auto& member = out.object.emplace_back();
      if (!string(member.first)) return false;
      skip_space();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skip_space();
      if (!value(member.second, depth + 1)) return false;
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        skip_space();
        // The loop starts again by requiring a quotation mark, so a comma before the closing brace
        // is a fault.
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      // Repeats are merged once the object is complete, at the same point as in the full reader's
      // end_object.
      if (duplicates_ == Duplicates::last_wins) keep_last_values(out);
      return true;
    }
  }

  bool array(Value& out, std::size_t depth) {
    if (depth >= kMaxDepth) return false;
    out.kind = Value::Kind::array;
    ++p_;
    skip_space();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      // The element is built in place. After a trailing comma, as in [1,], value meets the closing
      // bracket and number refuses it for want of digits.
      if (!value(out.array.emplace_back(), depth + 1)) return false;
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        skip_space();
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number(Value& out) {
    const char* start = p_;
    // Reading the character needs no end check, since value has already found one here.
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    const char* digits = p_;
    // The sum may wrap on a long run of digits, which is defined for unsigned arithmetic; it does
    // no harm, as n is used only for integers of up to 18 digits.
    std::uint64_t n = 0;
    while (p_ != end_ && digit(*p_)) n = n * 10 + static_cast<std::uint64_t>(*p_++ - '0');
    const std::size_t count = static_cast<std::size_t>(p_ - digits);
    // Refuses a lone minus sign and leading zeros: "01" has count 2 and starts with 0, while "0"
    // and "0.5" pass.
    if (count == 0 || (count > 1 && *digits == '0')) return false;
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
      fraction = true;
      const char* first = ++p_;
      while (p_ != end_ && digit(*p_)) ++p_;
      if (p_ == first) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      fraction = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      const char* first = p_;
      while (p_ != end_ && digit(*p_)) ++p_;
      if (p_ == first) return false;
    }
    if (fraction) {
      // Correctly rounded, as strtod is; beyond a double's range the full reader decides.
      double d = 0;
      // Converts from the start, sign included, and must end exactly where the grammar scan did.
      const auto [end, error] = std::from_chars(start, p_, d);
      if (error != std::errc() || end != p_) return false;
      out.kind = Value::Kind::floating;
      out.floating = d;
      return true;
    }
    // Eighteen digits stay below 10^18, which fits a signed 64-bit integer, so the negation below
    // cannot overflow. For "-12", n is 12 and the stored value -12.
    if (count > 18) return false;
    if (negative && n != 0) {
      out.kind = Value::Kind::negative;
      out.negative = -static_cast<std::int64_t>(n);
    } else {
      // "-0" is the integer zero, as the full reader has it.
      out.kind = Value::Kind::unsigned_int;
      out.unsigned_int = n;
    }
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u".
  bool unit(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = hex(*p_++);
      if (h < 0) return false;
      // Each digit shifts the earlier ones up by four bits: 00e9 gives 0, 0, 14 and then 14 * 16 +
      // 9 = 233.
      out = out * 16 + static_cast<unsigned>(h);
    }
    return true;
  }

  // Encodes by size, the lead byte carrying the top bits and each later byte six more: U+00E9
  // becomes C3 A9 and U+20AC becomes E2 82 AC. The caller has already ruled out surrogates.
  static void append_code_point(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Well-formed UTF-8 by the Unicode standard's table of byte sequences.
  bool utf8_sequence() {
    const auto lead = static_cast<unsigned char>(*p_);
    std::size_t len;
    // These bounds apply to the second byte, where some leads are stricter: E0 and F0 exclude
    // overlong forms, ED excludes surrogates and F4 excludes code points above U+10FFFF.
    unsigned char lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end_ - p_) < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(p_[k]);
      if (b < lower || b > upper) return false;
      // From the third byte on, the full continuation range applies again.
      lower = 0x80;
      upper = 0xBF;
    }
    p_ += len;
    return true;
  }

  // At the opening quotation mark.
  bool string(std::string& out) {
    ++p_;
    for (;;) {
      // A run of plain ASCII is copied at once.
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
        ++p_;
      }
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      // JSON does not allow raw control characters inside a string; they must be escaped.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const char* start = p_;
        if (!utf8_sequence()) return false;
        out.append(start, static_cast<std::size_t>(p_ - start));
        continue;
      }
      // A backslash.
      if (++p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp;
          if (!unit(cp)) return false;
          // A low surrogate may come only as the second half of a pair, which is consumed below,
          // so one met here stands alone.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_code_point(out, cp);
          break;
        }
        default:
          return false;
      }
    }
  }

  // The next byte to read; it must be compared with end_ before each access, since a string_view
  // need not end in a NUL.
  const char* p_;
  const char* const end_;
  Duplicates duplicates_;
};

}  // namespace

std::optional<Value> parse_quick(std::string_view text, Duplicates duplicates) {
  return QuickReader(text, duplicates).run();
}

}  // namespace kobu::typed_json::detail
