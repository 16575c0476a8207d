// Why the kernel refused: errno and the lockdown file, read from fake files.
#include "denial.h"

#include "temp_dir.h"

#include <cerrno>
#include <set>
#include <gtest/gtest.h>

using namespace trevolo;

TEST(Denial, LockdownModeInBrackets) {
  struct Case {
    const char* text;
    bool active;
  } cases[] = {
      {"[none] integrity confidentiality\n", false},
      {"none [integrity] confidentiality\n", true},
      {"none integrity [confidentiality]\n", true},
      {"", false},
      {"none integrity confidentiality\n", false},
      {"none [integrity\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lockdown_selected(c.text), c.active) << c.text;
}

TEST(Denial, ErrnoToState) {
  TempDir d;
  std::string open = d.file("open", "[none] integrity confidentiality\n");
  std::string locked = d.file("locked", "none [integrity] confidentiality\n");
  std::string missing = d.path() + "/missing";
  struct Case {
    int err;
    const std::string& lockdown;
    State state;
  } cases[] = {
      {EPERM, open, State::need_rawio},      {EPERM, missing, State::need_rawio},
      {EPERM, locked, State::lockdown},      {EACCES, locked, State::access_denied},
      {ENOSYS, open, State::no_portio},      {ENOENT, open, State::no_dev_port},
      {ENXIO, open, State::no_dev_port},     {EIO, open, State::port_failed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(denial(c.err, c.lockdown), c.state) << c.err << " " << c.lockdown;
}

TEST(Denial, EachStateHasATextOfItsOwn) {
  std::set<std::string> seen;
  for (unsigned s = 0; s <= static_cast<unsigned>(State::not_enabled); ++s) {
    std::string t = text(static_cast<State>(s));
    EXPECT_FALSE(t.empty());
    EXPECT_LE(t.size(), max_text) << t;
    EXPECT_TRUE(seen.insert(t).second) << "\"" << t << "\" is used twice";
  }
}
