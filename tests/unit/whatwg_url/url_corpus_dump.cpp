// Reads one case per line on stdin, "<input hex>" or "<input hex> <base hex>"
// (hex of the UTF-8 bytes, so any control character survives), and prints
// one JSON object per case with what the parser made of it.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "src/whatwg_url/url.h"

namespace url = kobu::whatwg_url;

namespace {

std::string from_hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

const char* kind_name(url::HostKind kind) {
  switch (kind) {
    case url::HostKind::None: return "none";
    case url::HostKind::Empty: return "empty";
    case url::HostKind::Domain: return "domain";
    case url::HostKind::Ipv4: return "ipv4";
    case url::HostKind::Ipv6: return "ipv6";
    case url::HostKind::Opaque: return "opaque";
  }
  return "?";
}

nlohmann::json optional_text(const std::optional<std::string>& s) {
  return s ? nlohmann::json(*s) : nlohmann::json(nullptr);
}

nlohmann::json describe(const url::ParseResult& r) {
  if (!r) return {{"failure", std::string(r.error_message())}};
  const url::Url& u = *r;
  nlohmann::json port = u.port() ? nlohmann::json(*u.port()) : nlohmann::json(nullptr);
  return {{"href", u.href()},         {"scheme", u.scheme()},     {"username", u.username()},
          {"password", u.password()}, {"host", optional_text(u.host())},
          {"hostKind", kind_name(u.host_kind())},                 {"port", port},
          {"path", u.path()},         {"query", optional_text(u.query())},
          {"fragment", optional_text(u.fragment())}};
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string input_hex, base_hex;
    fields >> input_hex >> base_hex;
    if (input_hex == "-") input_hex.clear();
    nlohmann::json out;
    if (base_hex.empty()) {
      out = describe(url::parse(from_hex(input_hex)));
    } else {
      const auto base = url::parse(from_hex(base_hex));
      if (!base) out = {{"baseFailure", std::string(base.error_message())}};
      else out = describe(url::parse(from_hex(input_hex), *base));
    }
    std::cout << out.dump() << '\n';
  }
  return 0;
}
