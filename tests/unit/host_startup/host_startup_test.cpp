#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/data_paths.h"
#include "host/handle_run_event.h"
#include "host/run.h"
#include "host/setup_app.h"

namespace kobu::host {
namespace {

struct FakeWindow : shell::Window {
  std::string name = "main";
  std::vector<shell::Size> min_sizes;
  int close_requests = 0;
  const std::string& label() const override { return name; }
  void request_close() override { ++close_requests; }
  void destroy() override {}
  bool set_min_size(shell::Size size) override {
    min_sizes.push_back(size);
    return false;  // a failure the hook must ignore
  }
  void* native_window() override { return nullptr; }
  void* native_web_view() override { return nullptr; }
};

struct FakeApp : shell::App {
  std::unique_ptr<FakeWindow> main = std::make_unique<FakeWindow>();
  // Answered in turn, the last one from then on.
  mutable std::vector<std::optional<std::filesystem::path>> data_dirs{std::nullopt};
  mutable std::size_t resolutions = 0;
  std::optional<std::string> menu_error;
  std::vector<shell::Menu> menus;
  shell::Window* window(const std::string& label) override {
    return main && label == "main" ? main.get() : nullptr;
  }
  std::optional<std::filesystem::path> app_data_dir() const override {
    return data_dirs[std::min(resolutions++, data_dirs.size() - 1)];
  }
  std::optional<std::string> set_app_menu(const shell::Menu& menu) override {
    if (menu_error) return menu_error;
    menus.push_back(menu);
    return std::nullopt;
  }
  void exit(int) override {}
  void restart() override {}
  void emit(const std::string&, const std::string&) override {}
};

std::vector<std::string> titles(const shell::Submenu& submenu) {
  std::vector<std::string> out;
  for (const auto& item : submenu.items) {
    using K = shell::MenuItemKind;
    switch (item.kind) {
      case K::Separator: out.push_back("-"); break;
      case K::About: out.push_back("About"); break;
      case K::Quit: out.push_back("Quit:" + item.title); break;
      case K::Undo: out.push_back("Undo"); break;
      case K::Redo: out.push_back("Redo"); break;
      case K::Cut: out.push_back("Cut"); break;
      case K::Copy: out.push_back("Copy"); break;
      case K::Paste: out.push_back("Paste"); break;
      case K::SelectAll: out.push_back("SelectAll"); break;
    }
  }
  return out;
}

// The two paths are set once per process: this is the only test that sets them.
TEST(SetupApp, FixesThePathsOnceInstallsTheMenuAndTheMinimumSize) {
  FakeApp app;
  // Each path resolves the directory on its own: here the second resolution fails.
  app.data_dirs = {"/data/com.kobu.desktop", std::nullopt};
  EXPECT_EQ(setup_app(app), std::nullopt);
  ASSERT_TRUE(base::log_path() && base::store_path());
  EXPECT_EQ(app.resolutions, 2u);
  EXPECT_EQ(*base::log_path(), "/data/com.kobu.desktop/request_logs.jsonl");
  EXPECT_EQ(*base::store_path(),
            std::filesystem::temp_directory_path() / "kobu-response_display.json");

  ASSERT_EQ(app.menus.size(), 1u);
  const auto& menu = app.menus[0];
  ASSERT_EQ(menu.submenus.size(), 2u);
  EXPECT_EQ(menu.submenus[0].title, "Kobu");
  EXPECT_EQ(titles(menu.submenus[0]), (std::vector<std::string>{"About", "-", "Quit:Quit Kobu"}));
  EXPECT_EQ(menu.submenus[1].title, "Edit");
  EXPECT_EQ(titles(menu.submenus[1]), (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy",
                                                                "Paste", "SelectAll"}));
  EXPECT_TRUE(menu.submenus[0].enabled && menu.submenus[1].enabled);
  ASSERT_EQ(app.main->min_sizes.size(), 1u);
  EXPECT_EQ(app.main->min_sizes[0].width, 1280);
  EXPECT_EQ(app.main->min_sizes[0].height, 800);

  FakeApp later;
  later.data_dirs = {"/elsewhere"};
  EXPECT_EQ(setup_app(later), std::nullopt);
  EXPECT_EQ(*base::log_path(), "/data/com.kobu.desktop/request_logs.jsonl");
  EXPECT_EQ(*base::store_path(),
            std::filesystem::temp_directory_path() / "kobu-response_display.json");
}

TEST(SetupApp, AMenuErrorStopsTheHookBeforeTheMinimumSize) {
  FakeApp app;
  app.menu_error = "menu item failed";
  EXPECT_EQ(setup_app(app), "menu item failed");
  EXPECT_TRUE(app.main->min_sizes.empty());
}

TEST(SetupApp, AMissingWindowIsSkipped) {
  FakeApp app;
  app.main.reset();
  EXPECT_EQ(setup_app(app), std::nullopt);
  EXPECT_EQ(app.menus.size(), 1u);
}

TEST(DataFilePath, FallsBackToTheTemporaryDirectory) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kobu-tmpdir-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path tmp = pattern;
  ::setenv("TMPDIR", pattern.c_str(), 1);
  EXPECT_EQ(data_file_path(std::nullopt, base::kLogFileName, base::kLogFallbackName),
            tmp / "kobu-request_logs.jsonl");
  EXPECT_EQ(data_file_path(std::nullopt, base::kStoreFileName, base::kStoreFallbackName),
            tmp / "kobu-response_display.json");
  EXPECT_EQ(data_file_path(std::filesystem::path("/d"), base::kStoreFileName, base::kStoreFallbackName),
            "/d/response_display.json");
  ::unsetenv("TMPDIR");
  std::filesystem::remove(tmp);
}

TEST(HandleRunEvent, OnlyAnExitWithoutACodeIsPrevented) {
  struct Case {
    shell::RunEvent::Kind kind;
    std::optional<int> code;
    bool window;
    bool prevented;
    int close_requests;
  };
  using K = shell::RunEvent::Kind;
  const Case cases[] = {
      {K::Ready, std::nullopt, true, false, 0},
      {K::ExitRequested, 0, true, false, 0},
      {K::ExitRequested, 3, true, false, 0},
      {K::ExitRequested, std::nullopt, true, true, 1},
      {K::ExitRequested, std::nullopt, false, true, 0},
  };
  for (const Case& c : cases) {
    FakeApp app;
    if (!c.window) app.main.reset();
    bool prevented = false;
    shell::RunEvent event;
    event.kind = c.kind;
    event.exit_code = c.code;
    event.prevent_exit = [&] { prevented = true; };
    handle_run_event(app, event);
    EXPECT_EQ(prevented, c.prevented) << static_cast<int>(c.kind) << " " << c.code.value_or(-1);
    if (app.main) {
      EXPECT_EQ(app.main->close_requests, c.close_requests);
    }
  }
}

TEST(ContextThread, RunsWithAnEightMebibyteStack) {
  // New threads get a small stack by default here, so only an explicit size passes.
  pthread_attr_t small;
  pthread_attr_init(&small);
  pthread_attr_setstacksize(&small, 256 * 1024);
  ASSERT_EQ(pthread_setattr_default_np(&small), 0);
  pthread_attr_destroy(&small);
  std::size_t stack = 0;
  std::string name;
  ASSERT_TRUE(run_on_context_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
  }));
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_EQ(name, "startup-context");
}

}  // namespace
}  // namespace kobu::host
