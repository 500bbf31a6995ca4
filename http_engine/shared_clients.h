// The three kinds of shared client, each kept for the whole run so connections are
// reused: direct, system proxy, and one per custom proxy URL, user name and password.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "http_engine/http_client.h"

namespace kobu::http_engine {

std::shared_ptr<HttpClient> direct_http_client();
std::shared_ptr<HttpClient> proxy_http_client();

struct ClientResult {
  std::shared_ptr<HttpClient> client;
  std::string error;  // when there is no client
};

// `proxy_url` as normalize_custom_proxy_url answered it.
ClientResult custom_proxy_http_client(const std::string& proxy_url,
                                      const std::optional<std::string>& username,
                                      const std::optional<std::string>& password);

// Tests only: marks the cache lock unusable.
void poison_custom_proxy_clients_for_test();

}  // namespace kobu::http_engine
