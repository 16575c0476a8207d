// Replaces GoogleTest's console output with one PASS, FAIL or SKIP line per test, the lines the
// QEMU harness shows, and the failure messages indented beneath.
#pragma once

#include <gtest/gtest.h>

class ConsolePrinter : public testing::EmptyTestEventListener {
 public:
  void OnTestPartResult(const testing::TestPartResult& result) override;
  void OnTestEnd(const testing::TestInfo& info) override;
  void OnTestProgramEnd(const testing::UnitTest& unit) override;

  // Swaps the default printer of the running test program for this one.
  static void Install();
};
