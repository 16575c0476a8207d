// The machine-file parser: what good files change in the built-in machine, and that a bad file
// is refused with its line and reason.
#include "machine.h"

#include <gtest/gtest.h>

using namespace trevolo;

TEST(MachineFile, EmptyOrCommentOnlyIsTheBuiltInMachine) {
  for (const char* text : {"", "\n\n", "# nothing\n   # still nothing\n\t\n"}) {
    ParsedMachine p = parse_machine(text);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.machine.lpts[0].kind, Lpt::present);
    EXPECT_EQ(p.machine.lpts[0].base, 0x378u);
    EXPECT_EQ(p.machine.lpts[1].base, 0x278u);
    EXPECT_EQ(p.machine.lpts[2].kind, Lpt::absent);
    EXPECT_TRUE(p.machine.nt);
    EXPECT_FALSE(p.machine.enable_fails);
    EXPECT_TRUE(p.machine.faults.empty());
    EXPECT_TRUE(p.machine.fixed.empty());
  }
}

TEST(MachineFile, EveryStatementTakesEffect) {
  ParsedMachine p = parse_machine(
      "lpt 1 0x3BC   # hex, upper case\n"
      "lpt 2 none\r\n"
      "lpt 3 fail\n"
      "fail 0x2f8-0x2ff\n"
      "fail 96 write\n"
      "fail 0x61 read\n"
      "port 0x64=0x1c\n"
      "port 0x65 = 255\n"
      "enable fail\n"
      "family 9x\n");
  ASSERT_TRUE(p.ok()) << p.error_line << ": " << p.error;
  const Machine& m = p.machine;
  EXPECT_EQ(m.lpts[0].kind, Lpt::present);
  EXPECT_EQ(m.lpts[0].base, 0x3BCu);
  EXPECT_EQ(m.lpts[1].kind, Lpt::absent);
  EXPECT_EQ(m.lpts[2].kind, Lpt::broken);
  ASSERT_EQ(m.faults.size(), 3u);
  EXPECT_EQ(m.faults[0].first, 0x2F8u);
  EXPECT_EQ(m.faults[0].last, 0x2FFu);
  EXPECT_TRUE(m.faults[0].on_read && m.faults[0].on_write);
  EXPECT_EQ(m.faults[1].first, 0x60u);
  EXPECT_EQ(m.faults[1].last, 0x60u);
  EXPECT_TRUE(!m.faults[1].on_read && m.faults[1].on_write);
  EXPECT_TRUE(m.faults[2].on_read && !m.faults[2].on_write);
  ASSERT_EQ(m.fixed.size(), 2u);
  EXPECT_EQ(m.fixed[0].port, 0x64u);
  EXPECT_EQ(m.fixed[0].value, 0x1C);
  EXPECT_EQ(m.fixed[1].value, 0xFF);
  EXPECT_TRUE(m.enable_fails);
  EXPECT_FALSE(m.nt);
}

TEST(MachineFile, BadFilesNameTheLineAndReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"lpx 1 0x378\n", 1, "unknown keyword \"lpx\""},
      {"# ok\nlpt 4 0x378\n", 2, "LPT number must be 1, 2 or 3"},
      {"lpt 0 none\n", 1, "LPT number must be 1, 2 or 3"},
      {"lpt 1\n", 1, "missing words: lpt <1-3> <port>|none|fail"},
      {"lpt 1 0x378 extra\n", 1, "extra text \"extra\""},
      {"lpt 1 0x378\nlpt 1 none\n", 2, "LPT1 given twice"},
      {"lpt 1 0x10000\n", 1, "port 0x10000 beyond 0xFFFF"},
      {"lpt 1 0xFFFE\n", 1, "LPT registers run past 0xFFFF"},
      {"lpt 1 0\n", 1, "LPT base 0: write none for no port"},
      {"lpt 1 037z\n", 1, "bad number \"037z\""},
      {"lpt 2 0x\n", 1, "bad number \"0x\""},
      {"lpt 2 -1\n", 1, "bad number \"-1\""},
      {"fail 0x2ff-0x2f8\n", 1, "range runs backwards"},
      {"fail 0x2f8-\n", 1, "bad number \"\""},
      {"fail 0x2f8 both\n", 1, "expected read or write"},
      {"fail\n", 1, "missing words: fail <port>[-<port>] [read|write]"},
      {"port 0x60 0x1c\n", 1, "missing words: port <port> = <byte>"},
      {"port 0x60 : 0x1c\n", 1, "expected \"=\""},
      {"port 0x60 = 0x100\n", 1, "value wider than a byte"},
      {"port 0x60 = 99999999999\n", 1, "bad number \"99999999999\""},
      {"enable\n", 1, "missing words: enable fail"},
      {"enable always\n", 1, "expected \"enable fail\""},
      {"family 95\n", 1, "expected nt or 9x"},
      {"family nt\nfamily 9x\n", 2, "family given twice"},
      {"lpt 1 none\n\n\nbogus\nlpt 9 none\n", 4, "unknown keyword \"bogus\""},
      // Devices on one port: the line that placed the later one.
      {"lpt 3 0x379\n", 1, "LPT3 at 0x379-0x37b overlaps LPT1 at 0x378-0x37a"},
      {"lpt 1 0x3bc\nlpt 2 0x3be\n", 2, "LPT2 at 0x3be-0x3c0 overlaps LPT1 at 0x3bc-0x3be"},
      {"# post\nlpt 2 0x7f\n", 2, "LPT2 at 0x7f-0x81 overlaps the POST latch at 0x80"},
      {"lpt 3 0x6e\n", 1, "LPT3 at 0x6e-0x70 overlaps the CMOS at 0x70-0x71"},
      {"lpt 2 0x37a\nlpt 1 0x3bc\nlpt 3 0x37c\n", 3,
       "LPT3 at 0x37c-0x37e overlaps LPT2 at 0x37a-0x37c"},
  };
  for (const Case& c : cases) {
    ParsedMachine p = parse_machine(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.error_line, c.line) << c.text;
    EXPECT_EQ(p.error, c.reason) << c.text;
  }
}

// Moving a port away first is not an overlap, nor are neighbours that merely touch.
TEST(MachineFile, DevicesSideBySideAreFine) {
  for (const char* text : {"lpt 1 0x278\nlpt 2 none\n", "lpt 3 0x37b\n", "lpt 3 0x81\n",
                           "lpt 1 0x3bc\nlpt 2 0x378\nlpt 3 0x278\n", "lpt 2 0x6d\n"}) {
    ParsedMachine p = parse_machine(text);
    EXPECT_TRUE(p.ok()) << text << p.error_line << ": " << p.error;
  }
}

TEST(MachineFile, UnreadableFileIsReportedWithoutALine) {
  ParsedMachine p = load_machine("/nonexistent/machine");
  EXPECT_FALSE(p.ok());
  EXPECT_EQ(describe(p, "/nonexistent/machine"),
            "trevolo: /nonexistent/machine: No such file or directory");
  p = load_machine("/");
  EXPECT_EQ(describe(p, "/"), "trevolo: /: a directory, not a regular file");
}

TEST(MachineFile, ReportNamesFileAndLine) {
  ParsedMachine p = parse_machine("family nt\nlpt 5 none\n");
  EXPECT_EQ(describe(p, "/etc/m"), "trevolo: /etc/m:2: LPT number must be 1, 2 or 3");
}
