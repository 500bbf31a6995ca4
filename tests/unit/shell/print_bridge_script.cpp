/*
 * Prints the bridge script for the nonce given as first argument, or for a fixed one.
 */
#include <cstdio>

#include "shell/bridge.h"

int main(int argc, char** argv) {
  std::fputs(kobu::shell::bridge_script(argc > 1 ? argv[1] : "test-nonce").c_str(), stdout);
  return 0;
}
