#include "src/response_display/display_file.h"

#include <ctime>

#include "base/data_paths.h"

namespace kobu::response_display {

std::string today_key() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

DisplayStore fresh_store() { return DisplayStore{today_key(), {}, {}}; }

DisplayStore read_store(const std::filesystem::path& path) {
  const auto text = base::read_private_file(path);
  if (!text || !typed_json::is_valid_utf8(*text)) return fresh_store();
  DisplayStore store;
  try {
    store = typed_json::read<DisplayStore>(typed_json::parse(*text, typed_json::Duplicates::keep));
  } catch (const typed_json::Error&) {
    return fresh_store();
  }
  if (store.day != today_key()) return fresh_store();
  return store;
}

void write_store(const std::filesystem::path& path, const DisplayStore& store) {
  base::create_private_parents(path);
  (void)base::replace_private_file(path, compact(to_json(store)));
}

}  // namespace kobu::response_display
