#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/data_paths.h"

namespace fs = std::filesystem;
using namespace kobu::host;

TEST(DataPaths, SetOnceFirstWins) {
  ASSERT_EQ(log_path(), nullptr);
  ASSERT_EQ(store_path(), nullptr);
  EXPECT_TRUE(set_log_path("/first/request_logs.jsonl"));
  EXPECT_FALSE(set_log_path("/second/request_logs.jsonl"));
  ASSERT_NE(log_path(), nullptr);
  EXPECT_EQ(*log_path(), "/first/request_logs.jsonl");
  EXPECT_EQ(store_path(), nullptr);
  EXPECT_TRUE(set_store_path("/first/response_display.json"));
  EXPECT_EQ(*store_path(), "/first/response_display.json");
}

TEST(DataPaths, PlantedLinkIsNeitherReadNorAppendedThrough) {
  std::string tmpl = (fs::temp_directory_path() / "kobu-paths-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const fs::path target = dir / "target";
  const fs::path planted = dir / "kobu-request_logs.jsonl";
  std::ofstream(target) << "secret";
  fs::create_symlink(target, planted);
  EXPECT_FALSE(read_private_file(planted).has_value());
  EXPECT_FALSE(append_private_file(planted, "line\n"));
  std::stringstream content;
  content << std::ifstream(target).rdbuf();
  EXPECT_EQ(content.str(), "secret");
  EXPECT_TRUE(replace_private_file(planted, "fresh"));
  EXPECT_FALSE(fs::is_symlink(planted));
  EXPECT_EQ(read_private_file(planted), std::optional<std::string>("fresh"));
  fs::remove_all(dir);
}
