// Why the kernel refused: errno and the lockdown file, read from fake files.
#include "denial.h"

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <set>

using namespace trevolo;

TEST(Denial, LockdownModeInBrackets) {
  struct Case {
    const char* text;
    bool active;
  } cases[] = {
      {"[none] integrity confidentiality\n", false}, {"none [integrity] confidentiality\n", true},
      {"none integrity [confidentiality]\n", true},  {"", false},
      {"none integrity confidentiality\n", false},   {"none [integrity\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lockdown_selected(c.text), c.active) << c.text;
}

TEST(Denial, ErrnoToState) {
  TempDir d;
  std::string open = d.File("open", "[none] integrity confidentiality\n");
  std::string locked = d.File("locked", "none [integrity] confidentiality\n");
  std::string missing = d.Path() + "/missing";
  struct Case {
    int err;
    const std::string& lockdown;
    bool rawio;
    State state;
  } cases[] = {
      {EPERM, open, false, State::need_rawio},
      {EPERM, missing, false, State::need_rawio},
      // Refused though it holds the capability: lockdown unseen without securityfs, or a policy.
      {EPERM, missing, true, State::policy},
      {EPERM, open, true, State::policy},
      {EPERM, locked, false, State::lockdown},
      {EPERM, locked, true, State::lockdown},
      {EACCES, locked, true, State::access_denied},
      {ENOSYS, open, true, State::no_portio},
      {ENOENT, open, false, State::no_dev_port},
      {ENXIO, open, false, State::no_dev_port},
      {EIO, open, true, State::port_failed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(denial(c.err, c.lockdown, c.rawio), c.state)
        << c.err << " " << c.lockdown << " rawio " << c.rawio;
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

// The kernel's refusals each come with a next step; a caller's own mistake needs none.
TEST(Denial, RefusalsSayWhatToDoNext) {
  for (State s : {State::access_denied, State::need_rawio, State::lockdown, State::policy,
                  State::no_portio, State::no_dev_port, State::not_x86}) {
    ASSERT_NE(next_step(s), nullptr) << text(s);
    EXPECT_NE(std::string(next_step(s)).find("TREVOLO_BACKEND=sim"), std::string::npos) << text(s);
  }
  EXPECT_NE(std::string(next_step(State::need_rawio)).find("root"), std::string::npos);
  for (State s : {State::ok, State::port_range, State::value_wide, State::bad_range, State::no_lpt})
    EXPECT_EQ(next_step(s), nullptr) << text(s);
}
