// The programs as a user starts them: real processes on the headless display and the
// simulated machine, driven by an input script; what they show, what they ask of the library (the
// trace), and how they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "program_list.h"
#include "run_program.h"

namespace {

using Lines = std::vector<std::string>;

struct Program {
  const char* binary;
  const char* word;  // "Kestrin": its window's title is "Kestrin Sample"
  const char* folder;
};

// Every program the build lists (the root CMakeLists.txt's list).
const Program kPrograms[] = {PROGRAM_LIST};

// A label each program's dialog shows; a program added to the list says here what it shows.
const char* LabelOf(const char* program) {
  const struct {
    const char* program;
    const char* label;
  } labels[] = {
      {"kestrin", "Port Address(Hex):"}, {"zorvane", "I/O Address:"}, {"dallix", "Result:"}};
  for (const auto& l : labels)
    if (std::strcmp(l.program, program) == 0) return l.label;
  return nullptr;
}

struct Traced {
  support::Run run;
  Lines trace;
};

Traced RunTraced(const std::string& program, Lines script,
                 std::map<std::string, std::string> env = {}) {
  support::TempDir dir;
  env["TREVOLO_TRACE"] = dir / "trace";
  support::Run run = support::RunProgram(
      {support::ProgramPath(program), {}, env, std::move(script)});
  return {run, support::Lines(support::ReadFile(dir / "trace"))};
}

// The rows of a screen that hold `text`, top first.
std::vector<size_t> RowsWith(const std::string& screen, const std::string& text) {
  std::vector<size_t> rows;
  Lines lines = support::Lines(screen);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) rows.push_back(i);
  return rows;
}

TEST(Programs, EachStartsShowsItsWindowAndEndsCleanlyWhenClosed) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.binary);
    const char* label = LabelOf(p.binary);
    ASSERT_NE(label, nullptr) << "no label listed for " << p.binary;
    Traced t = RunTraced(p.binary, {"dump", "close"});
    EXPECT_EQ(t.run.status, 0) << t.run.err;
    ASSERT_EQ(t.run.Screens().size(), 1u);
    std::string title = std::string(p.word) + " Sample";
    EXPECT_EQ(RowsWith(t.run.Screens()[0], title).size(), 1u) << t.run.Screens()[0];
    EXPECT_EQ(RowsWith(t.run.Screens()[0], label).size(), 1u) << t.run.Screens()[0];
    EXPECT_TRUE(t.trace.empty()) << "the library was called before any press";
  }
}

// A hidden main window (show command 0) still hears Esc, Alt+F4 and a close from outside.
TEST(Programs, AHiddenMainWindowClosesOnEscAltF4AndACloseRequest) {
  for (const Program& p : kPrograms) {
    for (const char* line : {"key Esc", "key Alt+F4", "close"}) {
      SCOPED_TRACE(std::string(p.binary) + ": " + line);
      Traced t = RunTraced(p.binary, {line, "dump"}, {{"TREVOLO_SHOW", "0"}});
      EXPECT_EQ(t.run.status, 0) << t.run.err;
      EXPECT_TRUE(t.run.Screens().empty()) << "still running after the close";
    }
  }
}

// A script is UTF-8, as a terminal and an X server send text: each character typed reaches the
// field as its Windows-1252 byte, and the field shows it as itself.
TEST(Programs, TextTypedFromAScriptIsItsWindows1252Bytes) {
  Traced t = RunTraced("kestrin", {"key Tab", "key Tab", "key Tab", "type A\u20ac\u00e9\u0416",
                                   "dump", "key Enter", "close"});
  EXPECT_EQ(t.run.status, 0) << t.run.err;
  ASSERT_EQ(t.run.Screens().size(), 1u);
  EXPECT_EQ(RowsWith(t.run.Screens()[0], "Port Address(Hex):  A\u20ac\u00e9?").size(), 1u)
      << t.run.Screens()[0];
}

TEST(Programs, WithoutATerminalOrADisplayTheyRefuseToStart) {
  support::Launch launch{support::ProgramPath("kestrin"), {}, {{"TREVOLO_DISPLAY", ""}}, {}};
  support::Run run = support::RunProgram(launch);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos) << run.err;
}

TEST(Kestrin, OneReadAndOneWriteMakeExactlyTheirLibraryCalls) {
  Traced t = RunTraced(
      "kestrin", {"click 101", "click 110", "click 105", "type 1FF", "click 112", "dump", "close"});
  EXPECT_EQ(t.run.status, 0);
  EXPECT_EQ(t.trace, (Lines{"Inport(0x2c) = 0xff", "GetLastState(buf) = 0x0 \"OK\"",
                            "OutportW(0x2c, 0x1ff) = -", "GetLastState(buf) = 0x0 \"OK\""}));
  std::string screen = t.run.Screens().at(0);
  std::vector<size_t> read = RowsWith(screen, "In 0x2c, 0xff"),
                      write = RowsWith(screen, "Out 0x2c, 0x1ff");
  ASSERT_EQ(read.size(), 1u) << screen;
  ASSERT_EQ(write.size(), 1u) << screen;
  EXPECT_EQ(write[0], read[0] + 2);  // the state text lies between them
}

TEST(Kestrin, EscClosesTheProgram) {
  Traced t = RunTraced("kestrin", {"key Esc", "dump"});
  EXPECT_EQ(t.run.status, 0);
  EXPECT_TRUE(t.run.Screens().empty()) << "still running after Esc";
}

// With count N the library sees N + 1 reads of the port and, after the state is asked, nothing
// but those reads: the timed loop holds nothing else.
TEST(Zorvane, NormalRunReadsThePortCountPlusOneTimes) {
  // Tab to the count field selects its text, so typing replaces it.
  Traced t = RunTraced("zorvane",
                       {"key Tab", "key Tab", "key Tab", "type 50", "click 101", "dump", "close"});
  EXPECT_EQ(t.run.status, 0) << t.run.err;
  Lines expected = {"SetZorvane(0x0) = -", "Inp(0xc8) = 0xff", "GetLastState(buf) = 0x0 \"OK\""};
  expected.insert(expected.end(), 50, "Inp(0xc8) = 0xff");
  EXPECT_EQ(t.trace, expected);
  EXPECT_EQ(RowsWith(t.run.Screens().at(0), "Normal mode time cost: ").size(), 1u);
}

TEST(Zorvane, FastRunOnTheSimulatedMachine) {
  Traced t = RunTraced("zorvane",
                       {"key Tab", "key Tab", "key Tab", "type 3", "click 102", "dump", "close"});
  EXPECT_EQ(t.trace,
            (Lines{"IsWinNT() = 0x1", "SetZorvane(0x1) = -", "EnablePorts(0xc8, 0xc8) = -",
                   "GetLastState(buf) = 0x0 \"OK\"", "Inp(0xc8) = 0xff", "Inp(0xc8) = 0xff",
                   "Inp(0xc8) = 0xff", "Inp(0xc8) = 0xff", "DisablePorts(0xc8, 0xc8) = -"}));
  EXPECT_EQ(RowsWith(t.run.Screens().at(0), "Fast mode time cost: ").size(), 1u);
}

TEST(Zorvane, On9xMachineFastModeOnlyShowsTheMessage) {
  support::TempDir dir;
  support::WriteFile(dir / "machine", "family 9x\n");
  Traced t = RunTraced("zorvane", {"click 102", "dump", "close"},
                       {{"TREVOLO_SIM_CONFIG", dir / "machine"}});
  EXPECT_EQ(t.trace, (Lines{"IsWinNT() = 0x0"}));
  EXPECT_NE(t.run.err.find("Fast mode is designed for Windows NT/2000/XP, not Windows 95/98/Me."),
            std::string::npos)
      << t.run.err;
  EXPECT_EQ(RowsWith(t.run.Screens().at(0), "Click \"Fast Mode\" button to test!").size(), 1u);
}

TEST(Dallix, ListsTheSimulatedMachinesPortsTopToBottom) {
  Traced t = RunTraced("dallix", {"dump", "click 1", "dump", "key Enter", "dump", "close"});
  std::vector<std::string> screens = t.run.Screens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_TRUE(RowsWith(screens[0], "LPT").empty());
  for (size_t i : {1, 2}) {
    const std::string& screen = screens[i];
    std::vector<size_t> one = RowsWith(screen, "LPT 1: 378H"),
                        two = RowsWith(screen, "LPT 2: 278H"),
                        three = RowsWith(screen, "LPT 3: absent");
    ASSERT_EQ(one.size(), 1u) << screen;
    ASSERT_EQ(two.size(), 1u) << screen;
    ASSERT_EQ(three.size(), 1u) << screen;
    EXPECT_LT(one[0], two[0]);
    EXPECT_LT(two[0], three[0]);
    EXPECT_EQ(RowsWith(screen, "LPT").size(), 3u);
  }
  Lines press = {"GetDallixAddress(0x1) = 0x378", "GetLastState(null) = 0x0",
                 "GetDallixAddress(0x2) = 0x278", "GetLastState(null) = 0x0",
                 "GetDallixAddress(0x3) = 0x0",   "GetLastState(null) = 0x0"};
  Lines twice = press;
  twice.insert(twice.end(), press.begin(), press.end());
  EXPECT_EQ(t.trace, twice);
}

TEST(Dallix, MachineFileFaults) {
  support::TempDir dir;
  support::WriteFile(dir / "machine", "lpt 1 0xbc\nlpt 2 fail\nlpt 3 0x1234\n");
  Traced t = RunTraced("dallix", {"click 1", "dump", "close"},
                       {{"TREVOLO_SIM_CONFIG", dir / "machine"}});
  std::string screen = t.run.Screens().at(0);
  EXPECT_EQ(RowsWith(screen, "LPT 1:  bcH").size(), 1u) << screen;
  EXPECT_EQ(RowsWith(screen, "LPT 2: Error").size(), 1u) << screen;
  EXPECT_EQ(RowsWith(screen, "LPT 3: 1234H").size(), 1u) << screen;
}

}  // namespace
