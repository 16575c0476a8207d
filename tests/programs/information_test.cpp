// --help and --version: answered on standard output before the program starts its display, reads
// the registry or calls the port library; after a lone "--" they are the program's own words.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_list.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* binary;
  const char* word;
  const char* folder;
};

const Program kPrograms[] = {PROGRAM_LIST};

class Information : public ::testing::TestWithParam<Program> {
 protected:
  // Without a display: a program that went on to start one would say it needs a terminal.
  support::Run Ask(std::vector<std::string> args) {
    support::Launch launch{support::ProgramPath(GetParam().binary),
                           std::move(args),
                           {{"TREVOLO_REGISTRY", dir_ / "registry.sqlite"},
                            {"TREVOLO_TRACE", dir_ / "trace"},
                            {"TREVOLO_DISPLAY", ""}},
                           {}};
    return support::RunProgram(launch);
  }
  void ExpectNothingTouched() {
    EXPECT_FALSE(fs::exists(dir_ / "registry.sqlite")) << "the registry was opened";
    EXPECT_FALSE(fs::exists(dir_ / "trace")) << "the port library was called";
  }
  support::TempDir dir_;
};

TEST_P(Information, HelpPrintsTheUsageAndTouchesNothing) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"}, {"-u", "--help"}, {"--help", "--version"}}) {
    SCOPED_TRACE(args.front() + " ...");
    support::Run run = Ask(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(std::string("Usage: ") + GetParam().binary + " [OPTION]...\n", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("-unregister"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
    ExpectNothingTouched();
  }
}

TEST_P(Information, VersionPrintsTheProgramsVersionAndTouchesNothing) {
  support::Run run = Ask({"--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, std::string(GetParam().binary) +
                         " 1.0\nCopyright (C) 2026 The Port Tools Developers\n");
  ExpectNothingTouched();
}

TEST_P(Information, AfterALoneDoubleDashTheyAreNoOptions) {
  support::Run run = Ask({"--", "--help"});
  EXPECT_EQ(run.status, 2) << "the program did not go on to start its display";
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, Information, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.word); });

}  // namespace
