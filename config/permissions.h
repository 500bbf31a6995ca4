// The permission authority of the shell: the grants of the window `main`, checked before
// every shell operation the page calls, with the path and address scopes of the
// operations that have one. The application's own commands never come here.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config/permissions_path_scope.h"
#include "shell/operations.h"

namespace kobu::config {

// Refusal texts the front end matches on.
std::string acl_refusal(const std::string& operation);
std::string forbidden_path(const std::string& path);
std::string open_path_refusal(const std::string& path);
std::string open_url_refusal(const std::string& url);
std::string shell_open_refusal();

class GrantAuthority : public shell::PermissionAuthority {
 public:
  explicit GrantAuthority(std::shared_ptr<PathScopes> scopes);

  std::optional<std::string> refuse(const std::string& window_label, bool local_page,
                                    const std::string& operation,
                                    const std::string& args_json) const override;

  // Shared with the dialogs, which add the files the user picks.
  const std::shared_ptr<PathScopes>& scopes() const { return scopes_; }

 private:
  std::shared_ptr<PathScopes> scopes_;
};

}  // namespace kobu::config
