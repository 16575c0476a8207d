// The switches the process entry takes before the program's own scan: -h, --sim, --machine FILE
// and --display NAME. --sim is checked where the environment names no usable backend, so that a
// switch left unheeded shows as a failed read instead of reaching real ports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program_list.h"
#include "run_program.h"

namespace {

struct Program {
  const char* binary;
  const char* word;
  const char* folder;
};

const Program kPrograms[] = {PROGRAM_LIST};

// Dallix looks up LPT1 at OK (button 1), Kestrin reads port 0x2c, Zorvane times its reads.
std::vector<std::string> Access(const std::string& program) {
  if (program == "kestrin") return {"click 101", "close"};
  if (program == "zorvane") return {"key Enter", "close"};
  return {"key Enter", "close"};
}

class EntryOptions : public ::testing::TestWithParam<Program> {
 protected:
  support::Run Start(std::vector<std::string> args, std::map<std::string, std::string> env,
                     std::vector<std::string> script) {
    env["TREVOLO_REGISTRY"] = dir_ / "registry.sqlite";
    env["TREVOLO_TRACE"] = dir_ / "trace";
    return support::RunProgram(
        {support::ProgramPath(GetParam().binary), std::move(args), env, std::move(script)});
  }
  // Whether the run's port accesses all succeeded; each run starts a trace of its own.
  bool AccessesSucceeded() {
    std::vector<std::string> trace = support::Lines(support::ReadFile(dir_ / "trace"));
    std::filesystem::remove(dir_ / "trace");
    bool failed = false;
    for (const std::string& line : trace)
      failed = failed ||
               (line.rfind("GetLastState", 0) == 0 && line.find(") = 0x0") == std::string::npos);
    return !trace.empty() && !failed;
  }
  support::TempDir dir_;
};

TEST_P(EntryOptions, ShortHelpIsHelp) {
  support::Run run = Start({"-h"}, {{"TREVOLO_DISPLAY", ""}}, {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(std::string("Usage: ") + GetParam().binary, 0), 0u) << run.out;
  for (const char* option : {"-h, --help", "--sim", "--machine FILE", "--display NAME"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_NE(run.out.find("terminal, x11 or headless"), std::string::npos) << run.out;
}

TEST_P(EntryOptions, SimChoosesTheSimulatedMachineOverTheEnvironment) {
  support::Run run = Start({"--sim"}, {{"TREVOLO_BACKEND", "bogus"}}, Access(GetParam().binary));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(AccessesSucceeded());
  // Without it the same environment fails every access: the switch made the difference.
  Start({}, {{"TREVOLO_BACKEND", "bogus"}}, Access(GetParam().binary));
  EXPECT_FALSE(AccessesSucceeded());
}

TEST_P(EntryOptions, MachineNamesTheSimulatedMachine) {
  std::string file = dir_ / "machine";
  std::ofstream(file) << "lpt 1 0x3bc\nport 0x2c = 0x1c\n";
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--machine", file}, {"--machine=" + file}}) {
    SCOPED_TRACE(args.front());
    support::Run run = Start(args, {{"TREVOLO_BACKEND", "bogus"}}, Access(GetParam().binary));
    EXPECT_EQ(run.status, 0) << run.err;
    std::string trace = support::ReadFile(dir_ / "trace");
    std::string program = GetParam().binary;
    const char* expected = program == "kestrin"  ? "Inport(0x2c) = 0x1c"
                           : program == "dallix" ? "GetDallixAddress(0x1) = 0x3bc"
                                                 : "GetLastState(buf) = 0x0 \"OK\"";
    EXPECT_NE(trace.find(expected), std::string::npos) << trace;
  }
}

TEST_P(EntryOptions, DisplayChoosesTheDriverOverTheEnvironment) {
  support::Run run = Start({"--display", "headless"}, {{"TREVOLO_DISPLAY", ""}}, {"dump", "close"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.Screens().size(), 1u);
  run = Start({"--display=bogus"}, {}, {});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown --display 'bogus' (use terminal, x11 or headless)"),
            std::string::npos)
      << run.err;
}

TEST_P(EntryOptions, ASwitchWithoutItsValueIsAUsageError) {
  for (const char* option : {"--machine", "--display", "--machine=", "--display="}) {
    SCOPED_TRACE(option);
    support::Run run = Start({option}, {}, {});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("needs a"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
}

TEST_P(EntryOptions, AfterALoneDoubleDashTheyAreWords) {
  Start({"--", "--sim"}, {{"TREVOLO_BACKEND", "bogus"}}, Access(GetParam().binary));
  EXPECT_FALSE(AccessesSucceeded());
}

INSTANTIATE_TEST_SUITE_P(Programs, EntryOptions, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.word); });

}  // namespace
