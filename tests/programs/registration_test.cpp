// Each program's command-line scan and the registry keys it leaves, run as real processes on the
// headless display, each against a fresh store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "program_list.h"
#include "registry_view.h"
#include "run_program.h"

namespace {

using Keys = std::map<std::string, std::string>;
namespace fs = std::filesystem;

struct Program {
  const char* binary;
  const char* word;  // "Kestrin": the registry key names start with it
  const char* folder;
};

const Program kPrograms[] = {PROGRAM_LIST};

class Registration : public ::testing::TestWithParam<Program> {
 protected:
  std::string App() const { return std::string(GetParam().word) + ".Application"; }
  std::string Doc() const { return std::string(GetParam().word) + ".Document.1"; }
  std::string Icon() const { return App() + "\\DefaultIcon"; }

  // Starts the program with these arguments, lets it show its window, and closes it.
  support::Run Start(std::vector<std::string> args, std::string program = "") {
    support::Launch launch;
    launch.program = program.empty() ? support::ProgramPath(GetParam().binary) : program;
    launch.args = std::move(args);
    launch.env["TREVOLO_REGISTRY"] = Store();
    launch.script = {"dump", "close"};
    support::Run run = support::RunProgram(launch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Screens().size(), 1u) << "the program did not run its window";
    return run;
  }
  std::string Store() const { return dir_ / "registry.sqlite"; }
  // The file and the WAL that programs leave beside it, which holds their latest writes.
  std::string StoreBytes() const {
    return support::ReadFile(Store()) + support::ReadFile(Store() + "-wal");
  }
  Keys Now() const { return support::ClassesRoot(Store()); }
  Keys Registered(const std::string& path) const { return {{App(), ""}, {Icon(), path}}; }

  support::TempDir dir_;
};

TEST_P(Registration, CommandLines) {
  const std::string path = support::ProgramPath(GetParam().binary);
  const struct {
    std::vector<std::string> args;
    bool unregisters;
  } cases[] = {
      {{"-unregister"}, true},
      {{"/UNREGISTER"}, true},
      {{"-Unreg"}, true},
      {{"/u"}, true},
      {{"-"}, true},
      {{"-foo", "-u"}, true},
      {{"-u", "-foo"}, true},
      {{"file.txt", "-u"}, true},
      {{"-unregistered"}, false},
      {{"-uninstall"}, false},
      {{"-x"}, false},
      {{"unregister"}, false},
      {{}, false},
      {{"-unregister=no"}, true},
      // A lone "--" ends the options: it is no empty option, and what follows it is no option.
      {{"--"}, false},
      {{"--", "-u"}, false},
      {{"--", "--"}, false},
      {{"-u", "--"}, true},
      {{"--x"}, false},
      // The entry's own switches are taken out first; the rest is scanned as it was.
      {{"--sim", "-u"}, true},
      {{"-u", "--display", "headless"}, true},
      {{"--machine", "-u"}, false},  // -u is the machine file's name here
      {{"--display=headless", "--sim", "/unreg"}, true},
      {{"--", "--sim", "-u"}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE("command line: " + shown);
    fs::remove(Store());
    Start({"-x"});  // a registration to remove, or to find rewritten
    ASSERT_EQ(Now(), Registered(path));
    Start(c.args);
    if (c.unregisters) EXPECT_EQ(Now(), (Keys{{Doc(), ""}}));
    else EXPECT_EQ(Now(), Registered(path));
  }
}

TEST_P(Registration, UnregisteringWhereNothingWasRegisteredLeavesAnEmptyDocumentKey) {
  Start({"/u"});
  EXPECT_EQ(Now(), (Keys{{Doc(), ""}}));
}

TEST_P(Registration, ValueIsTheExecutablesPathRewrittenFromAnotherPlace) {
  Start({});
  EXPECT_EQ(Now(), Registered(support::ProgramPath(GetParam().binary)));

  // The same program started from elsewhere (its library is found through its run path).
  std::string copy = dir_ / GetParam().binary;
  fs::copy_file(support::ProgramPath(GetParam().binary), copy);
  fs::permissions(copy, fs::perms::owner_all);
  Start({}, copy);
  EXPECT_EQ(Now(), Registered(fs::canonical(copy).string()));
}

// Every start sets its registration again; one that finds it there changes not a byte.
TEST_P(Registration, AStartThatFindsItsRegistrationWritesNothing) {
  Start({});
  std::string before = StoreBytes();
  Start({});
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_EQ(Now(), Registered(support::ProgramPath(GetParam().binary)));
}

TEST_P(Registration, APathLongerThanTheBufferWritesNothing) {
  std::string deep = dir_.Path();
  while (deep.size() < 300) deep += "/a-rather-long-directory-name";
  fs::create_directories(deep);
  std::string copy = deep + "/" + GetParam().binary;
  fs::copy_file(support::ProgramPath(GetParam().binary), copy);
  fs::permissions(copy, fs::perms::owner_all);

  Start({"/u"});
  std::string before = StoreBytes();
  Start({}, copy);
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_EQ(Now(), (Keys{{Doc(), ""}}));
}

TEST_P(Registration, AStoreThatCannotBeOpenedIsLeftAsItWas) {
  const std::string notADatabase = "my notes, not a registry\n";
  support::WriteFile(Store(), notADatabase);
  support::Run run = Start({});
  EXPECT_EQ(support::ReadFile(Store()), notADatabase);
  support::Run unregister = Start({"-u"});
  EXPECT_EQ(support::ReadFile(Store()), notADatabase);
}

// The system's SQLite or the registry's own module of it.
bool MapsSqlite(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/libsqlite3.so") != std::string::npos ||
        line.find("/libtrevolo-sqlite.so") != std::string::npos)
      return true;
  return false;
}

// Once its key is written the program is done with the registry, and waits for input with no
// database open and no SQLite loaded.
TEST_P(Registration, AProgramWaitingForInputHoldsNoSqlite) {
  std::string program = support::ProgramPath(GetParam().binary);
  std::string registry = "TREVOLO_REGISTRY=" + Store();
  std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  const char* env[] = {path.c_str(), "TREVOLO_BACKEND=sim", "TREVOLO_DISPLAY=headless",
                       registry.c_str(), nullptr};
  const char* argv[] = {program.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char**>(argv),
                        const_cast<char**>(env)),
            0);
  posix_spawn_file_actions_destroy(&quiet);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool registered = false, released = false;
  while (!released && std::chrono::steady_clock::now() < deadline) {
    registered = registered || Now() == Registered(program);
    released = registered && !MapsSqlite(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(registered) << "the program did not write its key";
  EXPECT_TRUE(released) << "SQLite is still loaded in the waiting program";
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

INSTANTIATE_TEST_SUITE_P(Programs, Registration, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.word); });

// All three programs against one store, each started once normally and once with /u: what is
// left is each program's empty Document key.
TEST(RegistrationTogether, NormalThenUnregisterLeavesTheDocumentKeys) {
  support::TempDir dir;
  std::string store = dir / "registry.sqlite";
  for (const Program& p : kPrograms) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"/u"}}) {
      support::Launch launch{
          support::ProgramPath(p.binary), args, {{"TREVOLO_REGISTRY", store}}, {"close"}};
      EXPECT_EQ(support::RunProgram(launch).status, 0);
    }
  }
  EXPECT_EQ(
      support::ClassesRoot(store),
      (Keys{{"Dallix.Document.1", ""}, {"Kestrin.Document.1", ""}, {"Zorvane.Document.1", ""}}));

  // The tool a user has for it agrees.
  support::Launch tool{support::ProgramPath("trevolo-reg"),
                       {"query", "HKCR\\Kestrin.Application"},
                       {{"TREVOLO_REGISTRY", store}},
                       {}};
  EXPECT_NE(support::RunProgram(tool).status, 0);
  tool.args = {"query", "HKCR\\Kestrin.Document.1"};
  EXPECT_EQ(support::RunProgram(tool).status, 0);
}

}  // namespace
