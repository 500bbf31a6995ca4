// File system: a whole text file read or written. The grants have already checked the
// path against the read or write scope.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"

namespace kobu::plugins {

namespace {

void read_text_file(const shell::OperationCall& call) {
  OpArgs args(call);
  std::string path;
  if (!args.get("path", path)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    call.responder->reject("failed to open file at path: " + path + " with error: " +
                           std::strerror(errno));
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    call.responder->reject("failed to read file at path: " + path);
    return;
  }
  call.responder->resolve(to_json_text(text.str()));
}

void write_text_file(const shell::OperationCall& call) {
  OpArgs args(call);
  std::string path, contents;
  if (!args.get("path", path) || !args.get("contents", contents)) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    call.responder->reject("failed to open file at path: " + path + " with error: " +
                           std::strerror(errno));
    return;
  }
  out << contents;
  out.close();
  if (!out) {
    call.responder->reject("failed to write file at path: " + path + " with error: " +
                           std::strerror(errno));
    return;
  }
  call.responder->resolve("null");
}

}  // namespace

shell::Plugin fs_plugin() {
  return {"fs", [](shell::PluginContext&) {
            shell::register_operation("fs.read_text_file", read_text_file);
            shell::register_operation("fs.write_text_file", write_text_file);
          }};
}

}  // namespace kobu::plugins
