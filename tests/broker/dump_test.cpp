// A dump through the broker is one round trip: trevolo-io's plain dump reads its range with one
// call of the library (trevolo_read_ports), which the broker backend sends as one batch. What
// the user sees and what the trace records stay those of the same dump done port by port.
#include "child.h"
#include "daemon.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Named, or the braces would pick the constructor that takes a bool.
const std::vector<std::string> kLogRequests{"--log-requests"};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Dump {
  support::Run run;
  std::string trace;
};

// trevolo-io dump with `args`, on the simulated machine itself or through the daemon.
Dump RunDump(const std::vector<std::string>& args, const Daemon* through) {
  support::TempDir dir;
  std::map<std::string, std::string> env{{"TREVOLO_TRACE", dir / "trace"}};
  if (through) {
    env["TREVOLO_BACKEND"] = "broker";
    env["TREVOLO_BROKER_SOCKET"] = through->Socket();
  }
  std::vector<std::string> all{"dump"};
  all.insert(all.end(), args.begin(), args.end());
  Dump d{support::RunProgram({support::ProgramPath("trevolo-io"), all, env, {}}), {}};
  d.trace = support::ReadFile(dir / "trace");
  return d;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The trace's port reads; the direct dump asks GetLastState after each, the batch needs not.
std::vector<std::string> Reads(const std::string& trace) {
  std::vector<std::string> reads;
  for (const std::string& line : Lines(trace))
    if (line.rfind("GetLastState(", 0) != 0) reads.push_back(line);
  return reads;
}

TEST(BrokerDump, ARangeIsOneRequestWithTheDirectValuesAndTrace) {
  // 0x370 is inside the range but granted to nobody.
  Daemon d("root r 0x300-0x36f 0x371-0x3ff\n", kLogRequests);
  Dump brokered = RunDump({"0x300", "0x3ff"}, &d);
  Dump direct = RunDump({"0x300", "0x3ff"}, nullptr);
  ASSERT_EQ(direct.run.status, 0) << direct.run.err;
  EXPECT_NE(brokered.run.status, 0) << "a refused read fails the dump";

  d.AwaitLog("records=256");
  std::string log = d.Log();
  EXPECT_EQ(Count(log, "request pid="), 1u) << log;
  EXPECT_EQ(Count(log, "records=256"), 1u) << log;
  EXPECT_NE(log.find("refused read uid=0 pid="), std::string::npos) << log;
  EXPECT_NE(log.find("port=0x370 width=1"), std::string::npos) << log;

  // The grids differ only in the refused cell, which the direct dump read.
  std::vector<std::string> got = Lines(brokered.run.out), want = Lines(direct.run.out);
  ASSERT_EQ(got.size(), want.size()) << brokered.run.out;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i].rfind("370:", 0) == 0 || got[i].rfind("0370:", 0) == 0) {
      EXPECT_NE(got[i].find("XX"), std::string::npos) << got[i];
      EXPECT_EQ(Count(got[i], "XX"), 1u) << got[i];
      continue;
    }
    EXPECT_EQ(got[i], want[i]);
  }
  EXPECT_NE(brokered.run.err.find("Not in /etc/trevolo/ports.conf"), std::string::npos)
      << brokered.run.err;

  // One trace line per port, in today's form; the refused one reads all ones.
  std::vector<std::string> traced = Reads(brokered.trace), plain = Reads(direct.trace);
  ASSERT_EQ(Count(brokered.trace, "Inport("), 256u) << brokered.trace;
  ASSERT_EQ(traced.size(), plain.size()) << brokered.trace;
  for (size_t i = 0; i < traced.size(); ++i)
    EXPECT_EQ(traced[i],
              plain[i].rfind("Inport(0x370) = ", 0) == 0 ? "Inport(0x370) = 0xff" : plain[i]);
}

// Words are one batch too; a run past the protocol's bound is split there, and only there.
// (Away from the CMOS clock, whose seconds may tick between the two dumps.)
TEST(BrokerDump, WordsAndLongRunsKeepToTheBatchBound) {
  Daemon d("root r 0x0-0xffff\n", kLogRequests);
  Dump words = RunDump({"-w", "0x370", "0x37f"}, &d);
  Dump direct = RunDump({"-w", "0x370", "0x37f"}, nullptr);
  EXPECT_EQ(words.run.out, direct.run.out);
  EXPECT_EQ(Reads(words.trace), Reads(direct.trace));
  EXPECT_TRUE(d.AwaitLog("records=8\n")) << d.Log();

  Dump longRun = RunDump({"0x100", "0x1100"}, &d);  // 4097 ports
  Dump longDirect = RunDump({"0x100", "0x1100"}, nullptr);
  EXPECT_EQ(longRun.run.out, longDirect.run.out);
  EXPECT_EQ(Reads(longRun.trace), Reads(longDirect.trace));
  d.AwaitLog("records=1\n");
  std::string log = d.Log();
  EXPECT_EQ(Count(log, "request pid="), 3u) << log;
  EXPECT_EQ(Count(log, "records=4096"), 1u) << log;
  EXPECT_EQ(Count(log, "records=1\n"), 1u) << log;
}

// The library's call itself: each read's own state, the policy's where it refuses, in one
// request; a broker that is not there fails every read with its text.
TEST(BrokerDump, EachReadOfARunHasItsOwnState) {
  Daemon d("root r 0x378 0x37a\n", kLogRequests);
  ChildRun r = run_probe({"TREVOLO_BACKEND=broker", "TREVOLO_BROKER_SOCKET=" + d.Socket()},
                         {"ReadPorts 0x378 3 1", "GetLastState"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "1 failed\n0x0 \"OK\"\n0xff \"Not in /etc/trevolo/ports.conf\"\n0xc \"OK\"\n"
            "0x0 \"OK\"\n");
  EXPECT_TRUE(d.AwaitLog("records=3\n")) << d.Log();
  EXPECT_EQ(Count(d.Log(), "request pid="), 1u) << d.Log();

  support::TempDir none;
  ChildRun down = run_probe({"TREVOLO_BACKEND=broker", "TREVOLO_BROKER_SOCKET=" + (none / "s")},
                            {"ReadPorts 0x378 2 1"});
  EXPECT_EQ(down.out,
            "2 failed\n0xff \"Port broker not running\"\n0xff \"Port broker not running\"\n");
}

}  // namespace
