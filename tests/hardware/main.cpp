// The hardware tests, run inside the QEMU guest only. "--probe op..." runs one probe (probe.h)
// instead of the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "console_printer.h"
#include "harness_guard.h"
#include "probe.h"

int main(int argc, char** argv) {
  RequireHarness("hardware_tests");
  if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) return ProbeMain(argc - 2, argv + 2);
  testing::InitGoogleTest(&argc, argv);
  ConsolePrinter::Install();
  int status = RUN_ALL_TESTS();
  // A filter that matches nothing is a broken step, not a pass.
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "hardware_tests: no test matched\n");
    return 1;
  }
  return status;
}
