// kobu_embed <front-end build output> <generated .cpp>
#include <cstdio>
#include <exception>
#include <fstream>

#include "config/embed_tool/embed_build.h"

// Exit status is 2 for a wrong argument count, 1 for an empty input directory or a caught failure,
// and 0 once the output is in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <dist dir> <output.cpp>\n", argv[0]);
    return 2;
  }
  try {
    auto bundle = kobu::config::embed::collect(argv[1]);
    if (bundle.entries.empty()) {
      std::fprintf(stderr, "%s holds no files: build the front end first\n", argv[1]);
      return 1;
    }
    std::string source = kobu::config::embed::emit_cpp(bundle);
    // For out.cpp this gives out.cpp.tmp in the same directory, so the rename below stays within
    // one directory.
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary);
      out << source;
      if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    // The block above has closed the stream; some platforms refuse to rename an open file.
    if (std::rename(tmp.c_str(), argv[2]) != 0) throw std::runtime_error("cannot write output");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kobu_embed: %s\n", e.what());
    return 1;
  }
  return 0;
}
