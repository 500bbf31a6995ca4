// Whole text files read and written at a path the scopes have resolved, without following
// a symbolic link anywhere on the way: a link put in place after the scope check makes the
// call fail instead of leading outside the granted directories.
#pragma once

#include <optional>
#include <string>

namespace kobu::plugins {

// `resolved` is absolute and free of links (config::resolve_for_scope). -1 with errno set
// on failure, ELOOP or ENOTDIR when a component has become a link.
int open_without_links(const std::string& resolved, int flags, unsigned mode = 0666);

struct TextRead {
  std::optional<std::string> text;  // none: `error` says why
  std::string error;
};

// `shown` is the path as the page gave it, for the error texts.
TextRead read_text_at(const std::string& resolved, const std::string& shown);
std::optional<std::string> write_text_at(const std::string& resolved, const std::string& shown,
                                         const std::string& contents);

}  // namespace kobu::plugins
