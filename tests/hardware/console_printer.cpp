#include "console_printer.h"

#include <cstdio>

void ConsolePrinter::OnTestPartResult(const testing::TestPartResult& result) {
  if (result.passed() || result.skipped()) return;
  std::printf("  %s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
              result.message());
}

void ConsolePrinter::OnTestEnd(const testing::TestInfo& info) {
  const testing::TestResult* result = info.result();
  const char* verdict = result->Failed() ? "FAIL" : result->Skipped() ? "SKIP" : "PASS";
  std::printf("%s %s.%s\n", verdict, info.test_suite_name(), info.name());
  std::fflush(stdout);
}

void ConsolePrinter::OnTestProgramEnd(const testing::UnitTest& unit) {
  std::printf("hardware_tests: %d passed, %d failed, %d skipped\n", unit.successful_test_count(),
              unit.failed_test_count(), unit.skipped_test_count());
  std::fflush(stdout);
}

void ConsolePrinter::Install() {
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new ConsolePrinter);
}
