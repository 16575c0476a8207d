// Several programs on one store at once, and one killed in the middle of its writes.
#include "registry_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& args, int* stdoutFd = nullptr) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (stdoutFd && pipe(fds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutFd) {
    close(fds[1]);
    *stdoutFd = fds[0];
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Subkeys(const char* path) {
  HKEY key = nullptr;
  std::vector<std::string> names;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  char name[256];
  DWORD size = sizeof name;
  for (DWORD i = 0;
       RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++i, size = sizeof name) {
    names.push_back(name);
  }
  RegCloseKey(key);
  return names;
}

class Processes : public RegistryTest, public ::testing::WithParamInterface<int> {};

TEST_P(Processes, StartingTogetherLosesNothing) {
  const int workers = GetParam();
  const int count = 30;
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    pids.push_back(Spawn({REGISTRY_WORKER, "churn", std::to_string(w), std::to_string(count)}));
    ASSERT_GT(pids.back(), 0);
  }
  for (pid_t pid : pids) EXPECT_EQ(WaitFor(pid), 0) << "a worker saw a call fail";

  EXPECT_EQ(Sqlite(file_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Subkeys("Load").size(), static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    std::string parent = "Load\\w" + std::to_string(w);
    std::vector<std::string> expected;
    for (int i = 1; i < count; i += 2) expected.push_back("k" + std::to_string(i));
    std::sort(expected.begin(), expected.end());  // "k11" before "k3"
    EXPECT_EQ(Subkeys(parent.c_str()), expected) << parent;
    for (int i = 1; i < count; i += 2) {
      std::string key = parent + "\\k" + std::to_string(i);
      EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, key.c_str()),
                "w" + std::to_string(w) + "-" + std::to_string(i));
    }
  }
  std::string shared = QueryDefault(HKEY_CLASSES_ROOT, "Shared\\DefaultIcon");
  EXPECT_EQ(shared.substr(0, 1), "w") << shared;
}

INSTANTIATE_TEST_SUITE_P(Workers, Processes, ::testing::Values(2, 20));

// Programs that find their registration in place read the store while others write and fold
// the WAL back under them: every start succeeds, reads its registration whole and leaves it so.
TEST_F(RegistryTest, StartsThatOnlyReadGoOnWhileOthersWrite) {
  SetDefault("Reader\\DefaultIcon", "/opt/reader");
  win32::registry::CloseStore();
  std::vector<pid_t> pids;
  for (int w = 0; w < 4; ++w) {
    pids.push_back(Spawn({REGISTRY_WORKER, "churn", std::to_string(w), "30"}));
  }
  for (int r = 0; r < 12; ++r) pids.push_back(Spawn({REGISTRY_WORKER, "starts", "40"}));
  for (pid_t pid : pids) EXPECT_EQ(WaitFor(pid), 0) << "a worker saw a call fail";

  EXPECT_EQ(Sqlite(file_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Reader\\DefaultIcon"), "/opt/reader");
  EXPECT_EQ(Sqlite(file_, "SELECT count(*) FROM key WHERE fold = 'READER'"), "1");
}

// However far a killed writer got, every key it wrote is whole and they run without a gap.
TEST_F(RegistryTest, WriterKilledMidwayLeavesAConsistentStore) {
  for (int delay : {0, 20, 120}) {
    std::string round = std::to_string(delay);
    int out = -1;
    pid_t pid = Spawn({REGISTRY_WORKER, "endless", round}, &out);
    ASSERT_GT(pid, 0);
    char line[8];
    ASSERT_EQ(read(out, line, sizeof line), 8) << "the worker never wrote";
    close(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(pid, SIGKILL);
    ASSERT_EQ(WaitFor(pid), 128 + SIGKILL);

    EXPECT_EQ(Sqlite(file_, "PRAGMA integrity_check"), "ok");
    std::string parent = "Crash" + round;
    std::vector<std::string> keys = Subkeys(parent.c_str());
    ASSERT_FALSE(keys.empty());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "k%06zu", i);
      ASSERT_EQ(keys[i], name);
      std::string path = parent + "\\" + name;
      ASSERT_EQ(QueryDefault(HKEY_CLASSES_ROOT, path.c_str()), "v" + std::to_string(i));
    }
  }
  // And the store takes writes as before.
  SetDefault("After", "fine");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "After"), "fine");
}

}  // namespace
