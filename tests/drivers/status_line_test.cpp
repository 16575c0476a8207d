#include "status_line.h"

#include <gtest/gtest.h>

namespace drivers::terminal {
namespace {

TEST(StatusLine, NamesTheMachineThePortsAreOn) {
  struct {
    const char* backend;
    const char* file;
    const char* name;
  } const cases[] = {
      {nullptr, nullptr, "real ports"},
      {"", "/tmp/m", "real ports"},
      {"hardware", nullptr, "real ports"},
      {"sim", nullptr, "simulated machine"},
      {"sim", "", "simulated machine"},
      {"sim", "/work/machines/family-9x", "simulated machine (family-9x)"},
      {"sim", "lab\x1b[2J", "simulated machine (lab?[2J)"},
      {"qemu", nullptr, "no ports: TREVOLO_BACKEND=qemu"},
      {"broker", nullptr, "ports through the broker"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MachineName(c.backend, c.file), c.name) << (c.backend ? c.backend : "(unset)");
  // What the library chose where the setting left it the choice.
  EXPECT_EQ(MachineName(nullptr, nullptr, "broker"), "ports through the broker");
  EXPECT_EQ(MachineName("hardware", nullptr, "broker"), "ports through the broker");
  EXPECT_EQ(MachineName(nullptr, nullptr, "hardware"), "real ports");
}

TEST(StatusLine, SaysWhatTheKeysDoInTheFocusedWindow) {
  StatusFacts field{"simulated machine", "Write", false, false, false, true};
  EXPECT_EQ(StatusLine(field, 80),
            " simulated machine  Enter Write  Tab next  Esc close  wheel scrolls list ");
  StatusFacts button{"real ports", "Read", true, false, false, false};
  EXPECT_EQ(StatusLine(button, 80), " real ports  Enter/Space Read  Tab next  Esc close ");
  StatusFacts list{"real ports", "", false, false, true, true};
  EXPECT_EQ(StatusLine(list, 80), " real ports  Tab next  Esc close  ↑↓ PgUp PgDn scroll ");
  StatusFacts check{"real ports", "OK", false, true, false, false};
  EXPECT_EQ(StatusLine(check, 80), " real ports  Enter OK  Space check  Tab next  Esc close ");
}

TEST(StatusLine, LeavesOffTheLeastNeededWhereTheTerminalIsNarrow) {
  StatusFacts f{"simulated machine (family-9x)", "Write", false, false, false, true};
  EXPECT_EQ(StatusLine(f, 80),
            " simulated machine (family-9x)  Enter Write  Tab next  wheel scrolls list ");
  EXPECT_EQ(StatusLine(f, 50), " simulated machine (family-9x)  Enter Write ");
  EXPECT_EQ(StatusLine(f, 10), " simulated machine (family-9x) ");
}

TEST(StatusLine, ButtonLabelsLoseTheirMnemonicMark) {
  EXPECT_EQ(LabelText("&Write"), "Write");
  EXPECT_EQ(LabelText("Save && Quit"), "Save & Quit");
  EXPECT_EQ(LabelText("Close&"), "Close&");
}

}  // namespace
}  // namespace drivers::terminal
