// Runs sends through the engine in a fresh process, so that each test of the system
// proxy gets the setting and environment read anew (they are read once per run).
//
//   kobu_engine_probe [--echo-url URL] [--log FILE] ARGS_JSON...
//
// Each ARGS_JSON is a send_http_request argument object (requestId may be left out);
// one line {"ok":bool,"text":...} is printed per send.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "base/data_paths.h"
#include "http_engine/send_args.h"
#include "src/request_log/public_address.h"

using nlohmann::json;

int main(int argc, char** argv) {
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--echo-url") {
      kobu::request_log::set_egress_ip_echo_url(argv[i + 1]);
    } else if (flag == "--log") {
      kobu::base::set_log_path(argv[i + 1]);
    } else {
      break;
    }
  }
  for (int n = 0; i < argc; ++i, ++n) {
    json in = json::parse(argv[i]);
    kobu::http_engine::SendHttpRequestArgs a;
    a.request_id = in.value("requestId", "probe-" + std::to_string(n));
    a.method = in.value("method", "GET");
    a.url = in.at("url");
    if (in.contains("headers")) a.headers = in["headers"].get<std::map<std::string, std::string>>();
    if (in.contains("body")) a.body = in["body"].get<std::string>();
    a.use_system_proxy = in.value("useSystemProxy", false);
    if (in.contains("customProxyUrl")) a.custom_proxy_url = in["customProxyUrl"].get<std::string>();
    if (in.contains("customProxyUsername")) a.custom_proxy_username = in["customProxyUsername"].get<std::string>();
    if (in.contains("customProxyPassword")) a.custom_proxy_password = in["customProxyPassword"].get<std::string>();
    a.log_request = in.value("logRequest", false);
    kobu::CommandOutcome out = kobu::http_engine::send_http_request(a);
    std::printf("%s\n", json{{"ok", out.ok}, {"text", out.text}}.dump().c_str());
    std::fflush(stdout);
  }
  return 0;
}
