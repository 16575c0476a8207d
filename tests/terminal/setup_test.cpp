// A terminal the screen cannot run on is refused with its cause, before curses takes it.
#include <gtest/gtest.h>

#include "pty_run.h"
#include "temp_dir.h"

#ifndef KESTRIN_PROGRAM
#error "KESTRIN_PROGRAM names the program to run"
#endif

namespace {

TEST(Setup, AnUnusableTermIsRefusedWithItsCause) {
  const struct {
    const char* term;  // empty: unset
    const char* says;
  } cases[] = {
      {"nosuchterm", "kestrin: cannot start the terminal: Error opening terminal: nosuchterm"},
      {"dumb", "kestrin: cannot start the terminal: TERM=dumb cannot move the cursor"},
      {"", "kestrin: cannot start the terminal: TERM is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    support::TempDir dir("setup");
    ptyrun::PtyRun run(KESTRIN_PROGRAM, {{"TREVOLO_BACKEND", "sim"},
                                         {"TREVOLO_REGISTRY", dir / "registry.db"},
                                         {"HOME", dir.Path()},
                                         {"TERM", c.term}});
    ptyrun::Ended e = run.Wait(10000);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("TREVOLO_DISPLAY=headless"), std::string::npos) << e.out;
    EXPECT_EQ(e.out.find("\033[?1049h"), std::string::npos) << "the screen was taken";
    EXPECT_TRUE(ptyrun::Cooked(e.modes));
  }
}

}  // namespace
