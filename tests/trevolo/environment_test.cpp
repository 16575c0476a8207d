// What the environment configures, each case in a child process of its own: the trace, the
// machine file and its errors, the backend choice.
#include "child.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

ChildRun sim(const TempDir& d, const std::string& machine, const Lines& calls) {
  Lines env{"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=" + d.Path() + "/trace"};
  if (!machine.empty()) env.push_back("TREVOLO_SIM_CONFIG=" + d.File("machine", machine));
  return run_probe(env, calls);
}

}  // namespace

TEST(Trace, OneExactLinePerCall) {
  TempDir d;
  ChildRun r = sim(d, "",
                   {"Inport 0x2c", "GetLastState", "Outport 0x378 0x1ff", "GetLastState",
                    "GetLastState null", "InportW 0x378", "InportD 0xfffd", "Inp 0xc8",
                    "OutportW 0x80 0xbeef", "OutportD 0x80 0xffffffff", "SetZorvane 1", "IsWinNT",
                    "EnablePorts 0xc8 0xc8", "DisablePorts 0xc8 0xc8", "GetDallixAddress 1",
                    "GetDallixAddress 3", "GetDallixAddress 7", "GetLastState null"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(d.Read("trace")), (Lines{
                                        "Inport(0x2c) = 0xff",
                                        "GetLastState(buf) = 0x0 \"OK\"",
                                        "Outport(0x378, 0x1ff) = -",
                                        "GetLastState(buf) = 0x1 \"Value too wide\"",
                                        "GetLastState(null) = 0x1",
                                        "InportW(0x378) = 0xdf00",
                                        "InportD(0xfffd) = 0xffffffff",
                                        "Inp(0xc8) = 0xff",
                                        "OutportW(0x80, 0xbeef) = -",
                                        "OutportD(0x80, 0xffffffff) = -",
                                        "SetZorvane(0x1) = -",
                                        "IsWinNT() = 0x1",
                                        "EnablePorts(0xc8, 0xc8) = -",
                                        "DisablePorts(0xc8, 0xc8) = -",
                                        "GetDallixAddress(0x1) = 0x378",
                                        "GetDallixAddress(0x3) = 0x0",
                                        "GetDallixAddress(0x7) = 0x0",
                                        "GetLastState(null) = 0x1",
                                    }));
  EXPECT_EQ(r.err, "");
}

// A run of reads is the single reads in a loop here: the same values, texts and trace lines,
// the port past 0xFFFF and the unknown width failing as a single call would.
TEST(Trace, ARunOfReadsIsTracedReadByRead) {
  TempDir run, single;
  ChildRun r = sim(run, "",
                   {"ReadPorts 0x377 4 1", "GetLastState", "ReadPorts 0xfffe 2 2", "GetLastState",
                    "ReadPorts 0x378 2 3", "ReadPorts 0x80 0 1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "0 failed\n0xff \"OK\"\n0x0 \"OK\"\n0xdf \"OK\"\n0xc \"OK\"\n0x0 \"OK\"\n"
            "1 failed\n0xffff \"OK\"\n0xffff \"Port out of range\"\n"
            "0x1 \"Port out of range\"\n"
            "2 failed\n0xff \"Bad port range\"\n0xff \"Bad port range\"\n0 failed\n");
  ChildRun s = sim(single, "",
                   {"Inport 0x377", "Inport 0x378", "Inport 0x379", "Inport 0x37a",
                    "InportW 0xfffe", "InportW 0x10000"});
  ASSERT_EQ(s.status, 0) << s.err;
  Lines want = lines(single.Read("trace"));
  want.insert(want.begin() + 4, "GetLastState(buf) = 0x0 \"OK\"");
  want.push_back("GetLastState(buf) = 0x1 \"Port out of range\"");
  want.push_back("Inport(0x378) = 0xff");
  want.push_back("Inport(0x379) = 0xff");
  EXPECT_EQ(lines(run.Read("trace")), want);
}

TEST(Trace, RunsAppendToTheSameFile) {
  TempDir d;
  sim(d, "", {"Inport 0x80"});
  sim(d, "", {"IsWinNT"});
  EXPECT_EQ(lines(d.Read("trace")), (Lines{"Inport(0x80) = 0x0", "IsWinNT() = 0x1"}));
}

TEST(Trace, UnopenableTraceIsReportedAndCallsStillWork) {
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_TRACE=/nonexistent/dir/trace"},
                         {"GetDallixAddress 1", "GetLastState"});
  EXPECT_EQ(r.out, "0x378\n0x0 \"OK\"\n");
  EXPECT_EQ(r.err,
            "trevolo: /nonexistent/dir/trace: cannot open the trace file: "
            "No such file or directory\n");
}

TEST(MachineFile, ShapesTheSimulatedMachine) {
  TempDir d;
  ChildRun r = sim(
      d,
      "# test machine\n"
      "lpt 1 0x3bc\nlpt 2 none\nlpt 3 fail\n"
      "fail 0x2f8-0x2ff read\n"
      "port 0x60 = 0x1c\n"
      "enable fail\n"
      "family 9x\n",
      {"GetDallixAddress 1", "GetDallixAddress 2", "GetDallixAddress 3", "GetLastState",
       "Inport 0x3bd", "Inport 0x2fa", "GetLastState", "Outport 0x2fa 1", "GetLastState",
       "Inport 0x60", "EnablePorts 0x60 0x60", "GetLastState", "IsWinNT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out), (Lines{"0x3bc", "0x0", "0x0", "0x1 \"LPT lookup failed\"", "0xdf", "0xff",
                                 "0x1 \"Port access failed\"", "-", "0x0 \"OK\"", "0x1c", "-",
                                 "0x1 \"Ports not enabled\"", "0x0"}));
  EXPECT_EQ(r.err, "");
}

TEST(MachineFile, BadFileFailsEveryCallAfterOneReport) {
  TempDir d;
  ChildRun r = sim(
      d, "lpt 1 0x378\nlpt 9 none\n",
      {"Inport 0x80", "GetLastState", "Outport 0x80 1", "GetLastState", "GetDallixAddress 1",
       "GetLastState null", "SetZorvane 1", "GetLastState", "IsWinNT", "GetLastState"});
  EXPECT_EQ(r.err, "trevolo: " + d.Path() + "/machine:2: LPT number must be 1, 2 or 3\n");
  EXPECT_EQ(lines(r.out),
            (Lines{"0xff", "0x1 \"Bad machine file\"", "-", "0x1 \"Bad machine file\"", "0x0",
                   "0x1", "-", "0x1 \"Bad machine file\"", "0x1", "0x1 \"Bad machine file\""}));
}

TEST(MachineFile, MissingFileIsABadFile) {
  ChildRun r = run_probe({"TREVOLO_BACKEND=sim", "TREVOLO_SIM_CONFIG=/nonexistent/machine"},
                         {"Inport 0x80", "GetLastState"});
  EXPECT_EQ(r.err, "trevolo: /nonexistent/machine: No such file or directory\n");
  EXPECT_EQ(r.out, "0xff\n0x1 \"Bad machine file\"\n");
}

TEST(Backend, UnknownNameFailsEveryCall) {
  ChildRun r = run_probe({"TREVOLO_BACKEND=simulator"}, {"InportW 0x80", "GetLastState"});
  EXPECT_EQ(r.err, "trevolo: TREVOLO_BACKEND=simulator: expected hardware, sim or broker\n");
  EXPECT_EQ(r.out, "0xffff\n0x1 \"Unknown TREVOLO_BACKEND\"\n");
}
