#include "src/whatwg_url/idna.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <vector>

namespace kobu::whatwg_url::detail {

namespace {

// Nontransitional processing with the Bidi and ContextJ checks; STD3 rules
// off, so ASCII punctuation passes here and the host parser's own
// forbidden-code-point check decides on it.
const UIDNA* uts46() {
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* p = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_FAILURE(status) ? nullptr : p;
  }();
  return idna;
}

// CheckHyphens and VerifyDnsLength are off in the URL Standard.
constexpr uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                    UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether some label begins with "xn--" in any letter case.
bool has_ace_label(std::string_view s) {
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = std::min(s.find('.', start), s.size());
    const std::string_view label = s.substr(start, end - start);
    if (label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
        label[2] == '-' && label[3] == '-')
      return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  std::string result;
  if (is_ascii(domain) && !has_ace_label(domain)) {
    // Plain ASCII without Punycode maps to its lower case under UTS #46
    // with STD3 rules off; no need to go through ICU.
    result.reserve(domain.size());
    for (char c : domain) result.push_back(ascii_lower(c));
  } else {
    const UIDNA* idna = uts46();
    if (idna == nullptr || domain.size() > INT32_MAX / 4) return std::nullopt;
    std::vector<char> dest(domain.size() * 4 + 64);
    for (int round = 0; round < 2; ++round) {
      UErrorCode status = U_ZERO_ERROR;
      UIDNAInfo info = UIDNA_INFO_INITIALIZER;
      const int32_t len =
          uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()),
                                 dest.data(), static_cast<int32_t>(dest.size()), &info, &status);
      if (status == U_BUFFER_OVERFLOW_ERROR && round == 0) {
        dest.resize(static_cast<size_t>(len) + 1);
        continue;
      }
      if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) return std::nullopt;
      result.assign(dest.data(), static_cast<size_t>(len));
      break;
    }
  }
  if (result.empty()) return std::nullopt;
  return result;
}

}  // namespace kobu::whatwg_url::detail
