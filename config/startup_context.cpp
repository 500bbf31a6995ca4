/*
 * Turns the built-in configuration into the start-up context and checks it on the way. inner
 * parses the version text and tests the development server address before copying either, so a
 * malformed one ends in an exception and no context is returned. Both checks share one strict
 * decimal parser. The window icon is computed from a formula instead of being loaded.
 */
#include "config/startup_context.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace kobu::config {

namespace {

// Accepts plain decimal digits filling the whole text: "0" and "42" pass, while "", "07", "4x" and
// a value too large for unsigned long fail.
bool parse_number(std::string_view text, unsigned long& out) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  // The version is cut at the first "-" or "+", so "1.4.2-beta+7" is read as "1.4.2" and the
  // suffix is not examined.
  std::string_view core = text.substr(0, text.find_first_of("-+"));
  SemanticVersion v;
  unsigned long* parts[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    std::size_t dot = core.find('.');
    std::string_view piece = i < 2 ? core.substr(0, dot) : core;
    if ((i < 2 && dot == std::string_view::npos) || !parse_number(piece, *parts[i])) {
      return std::nullopt;
    }
    if (i < 2) core.remove_prefix(dot + 1);
  }
  return v;
}

bool is_valid_http_url(std::string_view text) {
  constexpr std::string_view scheme = "http://";
  if (text.substr(0, scheme.size()) != scheme) return false;
  std::string_view rest = text.substr(scheme.size());
  std::string_view authority = rest.substr(0, rest.find('/'));
  std::size_t colon = authority.rfind(':');
  std::string_view host = authority.substr(0, colon);
  if (host.empty()) return false;
  if (colon != std::string_view::npos) {
    unsigned long port = 0;
    if (!parse_number(authority.substr(colon + 1), port) || port == 0 || port > 65535) {
      return false;
    }
  }
  return true;
}

std::vector<unsigned char> window_icon_rgba(int size) {
  // An orange disc on transparent ground.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4, 0);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
      // Pixel centres more than one pixel inside the rim are opaque, those outside are clear, and
      // the band between is smoothed. At size 32, pixel (0, 16) lies about 15.51 from the centre,
      // giving alpha 0.49, stored as 125.
      double alpha = std::clamp(r - d, 0.0, 1.0);
      unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = 0xF9;
      p[1] = 0x73;
      p[2] = 0x16;
      p[3] = static_cast<unsigned char>(alpha * 255);
    }
  }
  return pixels;
}

StartupContext inner(const EmbeddedTable& assets,
                     std::shared_ptr<const shell::PermissionAuthority> authority) {
  const AppConfig& config = app_config();
  StartupContext context;
  // The context points at the configuration and the asset table without copying them, so both must
  // outlive it.
  context.config = &config;
  auto version = parse_semantic_version(config.version);
  if (!version) throw std::runtime_error("invalid version " + config.version);
  context.version = *version;
  if (!is_valid_http_url(config.dev_server_url)) {
    throw std::runtime_error("invalid development server URL " + config.dev_server_url);
  }
  context.dev_server_url = config.dev_server_url;
  context.assets = &assets;
  context.authority = std::move(authority);
  context.icon_width = context.icon_height = 32;
  context.icon_rgba = window_icon_rgba(32);
  return context;
}

}  // namespace kobu::config
