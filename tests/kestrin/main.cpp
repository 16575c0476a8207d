// The library reads its configuration once per process: set it before any test runs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "trace.h"

int main(int argc, char** argv) {
  static support::TempDir dir;
  support::TraceReader::Path() = dir / "trace";
  setenv("TREVOLO_BACKEND", "sim", 1);
  unsetenv("TREVOLO_SIM_CONFIG");
  setenv("TREVOLO_TRACE", support::TraceReader::Path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
