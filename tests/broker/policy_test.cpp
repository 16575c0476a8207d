// ports.conf: what a line grants, how a bad line is reported, and which files are trusted.
#include "policy.h"

#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using broker::Identity;
using broker::NameLookup;
using broker::ParsePolicy;

// The accounts the tests know, so that no result depends on the users of the machine they run on.
// The first function answers for users and the second for groups. Any other name gives nullopt,
// which ParsePolicy reports as "no such user" or "no such group".
NameLookup Names() {
  return {[](const std::string& n) -> std::optional<uint32_t> {
            if (n == "alice") return 1000;
            if (n == "bob") return 1001;
            return std::nullopt;
          },
          [](const std::string& n) -> std::optional<uint32_t> {
            if (n == "lp") return 7;
            return std::nullopt;
          }};
}

// An Identity is a user id and then the ids of its groups. Group 1000 is not lp, so a line for @lp
// must not reach alice.
const Identity kAlice{1000, {1000}};
// Group 7 is the id Names() gives for lp, and it is all that gives bob his ports: no line in these
// tests names him as a user.
const Identity kBobInLp{1001, {1001, 7}};
const Identity kCarol{1002, {1002}};

// The policy text also covers the layout a file may have: a comment line, a blank line, a comment
// after a grant, a list of ports with a comma, and two lines for one user whose grants add up
// without mixing.
TEST(Policy, GrantsOnlyWhatALineSays) {
  auto load = ParsePolicy(
      "# the parallel port for lp, the clock for alice to read\n"
      "@lp    rw  0x378-0x37a,0x278\n"
      "\n"
      "alice  r   0x70-0x71   # no writes\n"
      "alice  w   0x80\n",
      "ports.conf", Names());
  // An assertion, not an expectation, since the cases below mean nothing with a policy that failed
  // to load.
  ASSERT_TRUE(load.ok()) << load.error;
  const broker::Policy& p = load.policy;
  struct Case {
    const char* what;
    const Identity& who;
    uint32_t port, width;
    bool write, allowed;
  } cases[] = {
      {"lp reads its base", kBobInLp, 0x378, 1, false, true},
      {"lp writes its control", kBobInLp, 0x37a, 1, true, true},
      {"lp word within the range", kBobInLp, 0x378, 2, false, true},
      {"lp word over the range's end", kBobInLp, 0x37a, 2, false, false},
      {"lp dword over the range's end", kBobInLp, 0x378, 4, true, false},
      {"lp single port", kBobInLp, 0x278, 1, true, true},
      {"lp next to the single port", kBobInLp, 0x279, 1, false, false},
      {"lp not the clock", kBobInLp, 0x70, 1, false, false},
      {"alice reads the clock", kAlice, 0x71, 1, false, true},
      {"alice may not write the clock", kAlice, 0x70, 1, true, false},
      {"alice writes the latch", kAlice, 0x80, 1, true, true},
      {"alice may not read the latch", kAlice, 0x80, 1, false, false},
      {"alice is not in lp", kAlice, 0x378, 1, false, false},
      {"nobody else gets anything", kCarol, 0x378, 1, false, false},
      {"nobody else: the clock", kCarol, 0x70, 1, false, false},
  };
  // An access is allowed only if every port it touches is granted. A word at 0x378 covers 0x378
  // and 0x379, inside 0x378-0x37a; a word at 0x37a also needs 0x37b and is refused, as is a dword
  // at 0x378, which ends at 0x37b.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(p.Allows(c.who, c.port, c.width, c.write), c.allowed);
  }
  // Names() tells whether some line applies to the identity at all, whatever the port or the
  // direction.
  EXPECT_TRUE(p.Names(kAlice));
  EXPECT_FALSE(p.Names(kCarol));
}

TEST(Policy, EmptyFileAllowsNothing) {
  // No grants is a valid policy, not an error: the load succeeds and every access is refused.
  auto load = ParsePolicy("# nothing\n\n", "ports.conf", Names());
  ASSERT_TRUE(load.ok());
  EXPECT_FALSE(load.policy.Allows(kAlice, 0x378, 1, false));
}

TEST(Policy, ABadLineIsNamedWithFileLineAndReason) {
  using namespace std::string_literals;
  struct Case {
    // A std::string, because one text holds a NUL byte: the s suffix on that literal keeps its
    // length, where a plain char pointer would end at the NUL.
    std::string text;
    const char* error;
  } cases[] = {
      {"@lp rw 0x378\nalice\n",
       "f.conf:2: expected WHO ACCESS PORTS (such as: @lp rw 0x378-0x37a)"},
      {"mallory rw 0x378\n", "f.conf:1: no such user 'mallory'"},
      {"@wheel rw 0x378\n", "f.conf:1: no such group 'wheel'"},
      {"@ rw 0x378\n", "f.conf:1: no such group ''"},
      {"alice rwx 0x378\n", "f.conf:1: access 'rwx' is none of r, w, rw"},
      {"alice r 378\n", "f.conf:1: port '378' is not hexadecimal like 0x378"},
      {"alice r 0x\n", "f.conf:1: port '0x' is not hexadecimal like 0x378"},
      {"alice r 0x378-\n", "f.conf:1: port '0x378-' is not hexadecimal like 0x378"},
      {"alice r 0x378-0x37g\n", "f.conf:1: port '0x378-0x37g' is not hexadecimal like 0x378"},
      {"alice r 0x10000\n", "f.conf:1: port '0x10000' is beyond 0xffff"},
      {"alice r 0x0-0xfffffffff\n", "f.conf:1: port '0x0-0xfffffffff' is beyond 0xffff"},
      {"alice r 0x37a-0x378\n", "f.conf:1: range '0x37a-0x378' runs backwards"},
      {"\n\nalice r 0x1\0\n"s, "f.conf:3: a NUL byte in the line"},
      {"mallory\x1b[2J rw 0x1\n", "f.conf:1: no such user 'mallory?[2J'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The name with an escape byte comes back with '?' in its place, so a message printed on a
    // terminal cannot clear the screen.
    EXPECT_EQ(ParsePolicy(c.text, "f.conf", Names()).error, c.error);
  }
  // One character over the limit. The line is also a single word, so this shows that the length is
  // reported rather than the missing fields.
  EXPECT_EQ(ParsePolicy(std::string(1025, 'a'), "f.conf", Names()).error,
            "f.conf:1: line longer than 1024 characters");
}

TEST(Policy, OnlyAFileOthersCannotChangeIsTrusted) {
  support::TempDir d;
  std::string good = d.File("good.conf", "alice r 0x378\n");
  // chmod sets the mode exactly, whereas the mode given at creation is narrowed by the umask.
  chmod(good.c_str(), 0644);
  EXPECT_TRUE(broker::LoadPolicy(good, Names()).ok());
  std::string open = d.File("open.conf", "alice r 0x378\n");
  chmod(open.c_str(), 0666);
  EXPECT_EQ(broker::LoadPolicy(open, Names()).error, open + ": others may change it (chmod go-w)");
  std::string group = d.File("group.conf", "alice r 0x378\n");
  // Write permission for the group alone is enough to refuse the file.
  chmod(group.c_str(), 0664);
  EXPECT_FALSE(broker::LoadPolicy(group, Names()).ok());
  EXPECT_EQ(broker::LoadPolicy(d.Path(), Names()).error, d.Path() + ": not a regular file");
  EXPECT_EQ(broker::LoadPolicy(d / "none.conf", Names()).error,
            d / "none.conf" + ": No such file or directory");
  // The link points to good.conf, which loaded above, so what is refused here is the link itself
  // and not the mode or the text behind it.
  std::string link = d / "link.conf";
  ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
  EXPECT_FALSE(broker::LoadPolicy(link, Names()).ok());
}

TEST(Policy, TheInstalledDefaultGivesLpTheParallelPorts) {
  // Going through LoadPolicy checks the file's type and mode as well as its text.
  auto load = broker::LoadPolicy(DEFAULT_POLICY, Names());
  ASSERT_TRUE(load.ok()) << load.error;
  for (uint32_t port : {0x378u, 0x37au, 0x278u, 0x3bcu, 0x778u})
    EXPECT_TRUE(load.policy.Allows(kBobInLp, port, 1, true)) << std::hex << port;
  for (uint32_t port : {0x70u, 0x80u, 0xcf8u, 0x3f8u})
    EXPECT_FALSE(load.policy.Allows(kBobInLp, port, 1, false)) << std::hex << port;
  EXPECT_FALSE(load.policy.Names(kAlice));
}

}  // namespace
