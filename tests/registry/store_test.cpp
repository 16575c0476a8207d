// The store's file: where it is made and how, and that no fault of it ever costs its contents.
#include "registry_fixture.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;

class StoreFile : public RegistryTest {
 protected:
  void TearDown() override {
    umask(savedUmask_);
    for (const auto& [name, value] : savedEnvironment_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    RegistryTest::TearDown();
  }

  void SetEnvironment(const char* name, const char* value) {
    const char* old = getenv(name);
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  mode_t savedUmask_ = umask(022);
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(StoreFile, DefaultLocationIsMadePrivateWhateverTheUmask) {
  struct Case {
    const char* xdg;  // relative to the test directory; "" unset, "rel" a relative value
    const char* expected;
  } cases[] = {
      {"xdg", "xdg/trevolo/registry.sqlite"},
      {"", "home/.local/share/trevolo/registry.sqlite"},
      {"relative", "home/.local/share/trevolo/registry.sqlite"},
  };
  SetEnvironment("TREVOLO_REGISTRY", nullptr);
  SetEnvironment("HOME", (dir_ + "/home").c_str());
  SetEnvironment("XDG_DATA_HOME", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg);
    fs::remove_all(dir_ + "/home");
    fs::remove_all(dir_ + "/xdg");
    std::string xdg = std::string(c.xdg) == "xdg" ? dir_ + "/xdg" : c.xdg;
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    umask(0);  // would leave the file 0666 and the directory 0777
    win32::registry::CloseStore();
    SetDefault("Kestrin.Application\\DefaultIcon", "/bin/kestrin");
    win32::registry::CloseStore();
    std::string file = dir_ + "/" + c.expected;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(fs::path(file).parent_path()), 0700u);
    EXPECT_EQ(Sqlite(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Sqlite(file, "PRAGMA user_version"), "1");
  }
}

// Each fault is set up on a store that already holds a key, so there is something to lose.
struct Fault {
  const char* name;
  std::function<void(const std::string& dir, const std::string& file)> make;
  std::vector<LSTATUS> expected;    // what the calls may answer
  bool unprivileged;                // run the calls as nobody: root reads and writes anything
  std::vector<LSTATUS> exact = {};  // when given, what each call answers in turn
};

void DamagePage(const std::string& file, std::size_t page, std::size_t offset) {
  std::string bytes = ReadFile(file);
  std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) |
                         static_cast<unsigned char>(bytes[17]);
  std::size_t at = (page - 1) * pageSize + offset;
  ASSERT_LT(at + 8, bytes.size());
  for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = '\x5a';
  WriteFile(file, bytes);
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

constexpr uid_t kNobody = 65534;

const Fault kFaults[] = {
    {"not a database",
     [](const std::string&, const std::string& file) {
       WriteFile(file, std::string(3000, 'R') + "egistry? No, a letter.\n");
     },
     {ERROR_BADDB},
     false},
    {"damaged pages",
     [](const std::string&, const std::string& file) { DamagePage(file, 2, 0); },
     {ERROR_REGISTRY_CORRUPT, ERROR_BADDB},
     false},
    {"newer schema",
     [](const std::string&, const std::string& file) {
       ASSERT_EQ(Sqlite(file, "PRAGMA user_version = 2"), "");
     },
     {ERROR_BADDB},
     false},
    {"someone else's database",
     [](const std::string&, const std::string& file) {
       fs::remove(file);
       ASSERT_EQ(Sqlite(file, "CREATE TABLE notes (text)"), "");
     },
     {ERROR_BADDB},
     false},
    {"someone else's database at version 1",
     [](const std::string&, const std::string& file) {
       fs::remove(file);
       ASSERT_EQ(Sqlite(file, "CREATE TABLE notes (text)"), "");
       ASSERT_EQ(Sqlite(file, "PRAGMA user_version = 1"), "");
     },
     {ERROR_BADDB},
     false},
    {"unreadable file",
     [](const std::string& dir, const std::string& file) {
       chmod(dir.c_str(), 0755);
       chmod(file.c_str(), 0600);  // root's, so not nobody's to read
     },
     {ERROR_ACCESS_DENIED},
     true},
    {"read-only directory",
     [](const std::string& dir, const std::string& file) {
       ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
       ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
       chmod(dir.c_str(), 0500);
     },
     {ERROR_ACCESS_DENIED, ERROR_SUCCESS},
     true,
     // The store is nobody's to read: the query answers, every write is denied.
     {ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
      ERROR_ACCESS_DENIED}},
};

// The calls a program makes at its start, each answered with its status.
std::vector<LSTATUS> ProgramStart() {
  std::vector<LSTATUS> statuses;
  HKEY key = nullptr;
  statuses.push_back(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  statuses.push_back(
      RegSetValueA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", REG_SZ, "/new", 0));
  statuses.push_back(RegSetValueA(HKEY_CLASSES_ROOT, "Kept", REG_SZ, "overwritten", 0));
  char data[64];
  LONG size = sizeof data;
  statuses.push_back(RegQueryValueA(HKEY_CLASSES_ROOT, "Kept", data, &size));
  statuses.push_back(RegDeleteKeyA(HKEY_CLASSES_ROOT, "Kept"));
  RegCloseKey(key);
  return statuses;
}

// In a child that drops root first, when the fault needs it; the statuses come back by pipe.
std::vector<LSTATUS> ProgramStartAs(bool unprivileged) {
  win32::registry::CloseStore();
  if (!unprivileged) return ProgramStart();
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    std::vector<LSTATUS> statuses = ProgramStart();
    (void)!write(fds[1], statuses.data(), statuses.size() * sizeof(LSTATUS));
    _exit(0);
  }
  close(fds[1]);
  std::vector<LSTATUS> statuses(16);
  ssize_t got = read(fds[0], statuses.data(), statuses.size() * sizeof(LSTATUS));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) return {};
  statuses.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(LSTATUS) : 0);
  return statuses;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreFault : public RegistryTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(StoreFault, CallsFailAndTheFileStaysAsItWas) {
  const Fault& fault = GetParam();
  if (fault.unprivileged && geteuid() != 0) GTEST_SKIP() << "needs root to become nobody";
  SetDefault("Kept", "what the user had");
  win32::registry::CloseStore();
  fault.make(dir_, file_);
  if (HasFatalFailure()) return;
  std::string before = ReadFile(file_);
  std::vector<std::string> filesBefore = FilesIn(dir_);

  std::vector<LSTATUS> statuses = ProgramStartAs(fault.unprivileged);
  ASSERT_EQ(statuses.size(), 5u) << "the calls did not all return";
  for (LSTATUS status : statuses) {
    EXPECT_NE(std::find(fault.expected.begin(), fault.expected.end(), status), fault.expected.end())
        << "status " << status;
  }
  if (!fault.exact.empty()) {
    EXPECT_EQ(statuses, fault.exact);
  }
  win32::registry::CloseStore();
  EXPECT_TRUE(ReadFile(file_) == before) << "the store file changed";
  EXPECT_EQ(FilesIn(dir_), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The fault is not remembered: once the file is sound again, so are the calls.
TEST_F(RegistryTest, StoreOpensAgainOnceTheFaultIsGone) {
  SetDefault("Kept", "what the user had");
  win32::registry::CloseStore();
  std::string good = ReadFile(file_);
  WriteFile(file_, "not a database at all, for a moment");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "<error 1009>");
  WriteFile(file_, good);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "what the user had");
}

std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& name : FilesIn(dir)) {
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  return names;
}

// SQLite would open a device or a FIFO and make its journal beside it (in /dev, as root).
TEST_F(RegistryTest, StoreThatIsNotARegularFileIsRefusedAndNothingIsMade) {
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ + "/directory");
  for (std::string path : {std::string("/dev/null"), dir_ + "/fifo", dir_ + "/directory"}) {
    SCOPED_TRACE(path);
    std::string dir = fs::path(path).parent_path();
    std::string name = fs::path(path).filename();
    std::vector<std::string> before = FilesStartingWith(dir, name);
    setenv("TREVOLO_REGISTRY", path.c_str(), 1);
    win32::registry::CloseStore();
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "A", REG_SZ, "x", 0), ERROR_BAD_FILE_TYPE);
    char data[8];
    LONG size = sizeof data;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "A", data, &size), ERROR_BAD_FILE_TYPE);
    win32::registry::CloseStore();
    EXPECT_EQ(FilesStartingWith(dir, name), before);
  }
  EXPECT_TRUE(fs::is_empty(dir_ + "/directory"));
}

// A program's exit leaves its last writes in the WAL beside the file; the next program reads
// them there, and a user who deletes the file still starts afresh.
TEST_F(RegistryTest, WalLeftByAProgramIsReadAndDroppedWithItsFile) {
  win32::registry::CloseStore();
  ProgramResult added = RunProgram({REGISTRY_TOOL, "add", "HKCR\\Left", "/ve", "/d", "in", "/f"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_TRUE(fs::exists(file_ + "-wal"));
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Left"), "in");
  win32::registry::CloseStore();

  ASSERT_EQ(RunProgram({REGISTRY_TOOL, "add", "HKCR\\Left", "/ve", "/d", "again", "/f"}).status, 0);
  fs::remove(file_);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Left"), "<error 2>");
  SetDefault("New", "n");
  win32::registry::CloseStore();
  EXPECT_EQ(Sqlite(file_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Sqlite(file_, "SELECT group_concat(name) FROM key WHERE parent = 1"), "New");
}

TEST_F(RegistryTest, FileInTheWayOfTheDirectoryIsAnError) {
  WriteFile(dir_ + "/plain", "a file, not a directory");
  setenv("TREVOLO_REGISTRY", (dir_ + "/plain/registry.sqlite").c_str(), 1);
  win32::registry::CloseStore();
  EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "A", REG_SZ, "x", 0), ERROR_CANTOPEN);
  EXPECT_EQ(ReadFile(dir_ + "/plain"), "a file, not a directory");
}

// The store is open only while a key is: a program's start (make or find its key, set the value,
// close the key) opens it once, and it is closed again afterwards, whether the key was there or
// not; a call on a root key with no key open opens it for that call alone.
TEST_F(RegistryTest, AProgramStartOpensTheStoreOnce) {
  for (const char* round : {"key made", "key found"}) {
    int before = win32::registry::StoreOpens();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueA(key, nullptr, REG_SZ, "/usr/bin/kestrin", 0), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(win32::registry::StoreOpens() - before, 1) << round;
  }
  int before = win32::registry::StoreOpens();
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"),
            "/usr/bin/kestrin");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"),
            "/usr/bin/kestrin");
  EXPECT_EQ(win32::registry::StoreOpens() - before, 2);
}

// A program start that finds its registration in place changes none of the store's files, the
// WAL's index included: it is read as it is, where every start used to empty it and build it
// afresh. What another program left in the WAL is read all the same, with or without that
// program still there, and a start that must write still writes.
TEST_F(RegistryTest, AStartThatFindsItsRegistrationTouchesNoFile) {
  auto start = [](const char* icon) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) status = RegSetValueA(key, nullptr, REG_SZ, icon, 0);
    RegCloseKey(key);
    return status;
  };
  auto changed = [](const std::string& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::string("missing");
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           ReadFile(file);
  };
  ASSERT_EQ(start("/usr/bin/kestrin"), ERROR_SUCCESS);  // made, and the WAL folded
  ASSERT_EQ(start("/usr/bin/kestrin"), ERROR_SUCCESS);  // the WAL's index there to read
  std::vector<std::string> before;
  for (const char* suffix : {"", "-wal", "-shm"}) before.push_back(changed(file_ + suffix));
  ASSERT_NE(before[2], "missing");
  // The file system's clock moves in ticks of up to a few milliseconds.
  usleep(20 * 1000);
  EXPECT_EQ(start("/usr/bin/kestrin"), ERROR_SUCCESS);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"),
            "/usr/bin/kestrin");
  int i = 0;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    EXPECT_EQ(changed(file_ + suffix), before[i++])
        << "the start changed registry.sqlite" << suffix;
  }

  // Another program's change, left in the WAL, with that program gone and while it stays.
  for (bool stays : {false, true}) {
    std::string icon = stays ? "/opt/stays" : "/opt/gone";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    int on = 1;
    sqlite3_file_control(other, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // as a program's
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other,
                                 "UPDATE value SET data = ?1 WHERE key = (SELECT id FROM key "
                                 "WHERE fold = 'DEFAULTICON')",
                                 -1, &update, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(update, 1, icon.c_str(), static_cast<int>(icon.size() + 1), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    if (!stays) sqlite3_close(other);
    ASSERT_GT(fs::file_size(file_ + "-wal"), 0u) << icon;
    EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"), icon);
    EXPECT_EQ(start(icon.c_str()), ERROR_SUCCESS);
    EXPECT_GT(fs::file_size(file_ + "-wal"), 0u) << "a start that only read folded the WAL";
    if (stays) sqlite3_close(other);
  }

  EXPECT_EQ(start("/usr/local/bin/kestrin"), ERROR_SUCCESS);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"),
            "/usr/local/bin/kestrin");
  EXPECT_EQ(fs::file_size(file_ + "-wal"), 0u) << "the start that wrote left the WAL unfolded";
}

}  // namespace
