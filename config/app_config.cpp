/*
 * Fills in the application's settings in one function and hands out a single const object holding
 * them. The accessor returns a reference to that object, so its callers read the same values.
 */
#include "config/app_config.h"

#ifndef KOBU_UPDATER_ENDPOINT
#define KOBU_UPDATER_ENDPOINT ""
#endif
#ifndef KOBU_UPDATER_PUBKEY
#define KOBU_UPDATER_PUBKEY ""
#endif

namespace kobu::config {

namespace {

AppConfig make_config() {
  AppConfig c;
  c.product_name = "kobu";
  c.display_name = "Kobu";
  // The version stands here and again in the package info below. Neither is derived from the
  // other, so keep both equal.
  c.version = "1.0.7";
  c.identifier = "com.kobu.desktop";
  c.package = {"kobu", "1.0.7", {"you"}, "A desktop HTTP API client for developers and teams"};

  shell::WindowConfig main;
  main.label = "main";
  main.title = "kobu";
  main.page = "index.html";
  main.inner_size = {1280, 800};
  main.min_size = {1280, 800};
  main.max_size = {3000, 2800};
  main.resizable = true;
  main.developer_tools = false;
  c.windows.push_back(main);

  c.content_security_policy = false;
  c.dev_server_url = "http://127.0.0.1:5173";
  // Release settings, given at configure time (KOBU_UPDATER_ENDPOINT, KOBU_UPDATER_PUBKEY).
  c.updater.endpoints = {KOBU_UPDATER_ENDPOINT};
  c.updater.pubkey = KOBU_UPDATER_PUBKEY;
  c.updater.windows_install_mode = "passive";
  return c;
}

}  // namespace

const AppConfig& app_config() {
  // Built on the first call, once even if threads race for it.
  static const AppConfig config = make_config();
  return config;
}

}  // namespace kobu::config
