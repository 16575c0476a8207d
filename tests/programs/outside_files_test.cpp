// A headless input script named by something that is not an ordinary file: the program says why
// it cannot read it and ends, instead of blocking in open(), reading /dev/zero until memory runs
// out, or waiting for input no script will bring.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "run_program.h"

namespace {

struct Hostile {
  const char* name;
  std::string (*make)(const support::TempDir& dir);
  const char* reason;
};

const Hostile kScripts[] = {
    {"FifoWithoutWriter",
     [](const support::TempDir& dir) {
       mkfifo((dir / "fifo").c_str(), 0600);
       return dir / "fifo";
     },
     "a FIFO, not a regular file"},
    {"DevZero", [](const support::TempDir&) { return std::string("/dev/zero"); },
     "a character device, not a regular file"},
    {"Directory", [](const support::TempDir& dir) { return dir.Path(); },
     "a directory, not a regular file"},
    {"HugeFile",
     [](const support::TempDir& dir) {
       std::string path = dir.File("huge", "");
       EXPECT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);  // sparse: takes no room
       return path;
     },
     "larger than 1 MiB, the most a headless script may hold"},
    {"Missing", [](const support::TempDir& dir) { return dir / "absent"; },
     "No such file or directory"},
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class HostileScript : public testing::TestWithParam<Hostile> {};

TEST_P(HostileScript, IsRefusedAndTheProgramEnds) {
  support::TempDir dir;
  std::string path = GetParam().make(dir);
  support::Run run = support::RunProgram(
      {support::ProgramPath("kestrin"), {}, {{"TREVOLO_HEADLESS_INPUT", path}}, {}});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "headless input: cannot read " + path + ": " + GetParam().reason + "\n");
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileScript, testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
