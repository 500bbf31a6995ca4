// main() of the test programs that talk to real peers: everything runs inside the
// private namespaces of test_peers.h.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/servers/test_peers.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!kobu::testing::enter_sandbox()) {
    std::fprintf(stderr, "cannot enter a private network namespace; tests with peers are skipped (they fail when CI is set)\n");
  }
  int rc = RUN_ALL_TESTS();
  kobu::testing::leave_sandbox();
  return rc;
}
