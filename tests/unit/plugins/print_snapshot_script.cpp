// Prints the credential snapshot script for the origins given after the snapshot's JSON,
// for the script's own test under node (tests/e2e).
#include <cstdio>
#include <string>
#include <vector>

#include "shell/plugins/page_scripts.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::vector<std::string> origins(argv + 2, argv + argc);
  std::fputs(kobu::plugins::credential_snapshot_script(argv[1], origins).c_str(), stdout);
  return 0;
}
