// trevolo-reg run as the user runs it: output, exit status, and what it leaves in the store.
#include "registry_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace {

class Tool : public RegistryTest {
 protected:
  ProgramResult Reg(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), REGISTRY_TOOL);
    return RunProgram(args, input);
  }
};

const char kNotFound[] =
    "ERROR: The system was unable to find the specified registry key or value.\n";
const char kDone[] = "The operation completed successfully.\n";

TEST_F(Tool, QueryShowsTheDefaultValueAProgramWrote) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/opt/trevolo/bin/kestrin");
  for (const char* key : {"HKCR\\Kestrin.Application\\DefaultIcon",
                          "hkey_classes_root\\kestrin.application\\defaulticon\\"}) {
    ProgramResult result = Reg({"query", key, "/ve"});
    EXPECT_EQ(result.status, 0) << key;
    EXPECT_EQ(result.out, std::string("\n") + "HKEY_CLASSES_ROOT\\" +
                              (key[0] == 'H' ? "Kestrin.Application\\DefaultIcon"
                                             : "kestrin.application\\defaulticon") +
                              "\n    (Default)    REG_SZ    /opt/trevolo/bin/kestrin\n\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Tool, QueryListsValuesThenSubkeys) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/k");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const BYTE port[4] = {0x78, 0x03, 0, 0};
  RegSetValueExA(key, "Port", 0, REG_DWORD, port, 4);
  RegSetValueA(key, "Zeta", REG_SZ, "z", 0);
  RegCloseKey(key);
  ProgramResult result = Reg({"query", "HKCR\\Kestrin.Application"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "\nHKEY_CLASSES_ROOT\\Kestrin.Application\n"
            "    Port    REG_DWORD    0x378\n"
            "\nHKEY_CLASSES_ROOT\\Kestrin.Application\\DefaultIcon\n"
            "HKEY_CLASSES_ROOT\\Kestrin.Application\\Zeta\n");
}

TEST_F(Tool, FailuresSayErrorAndExitOne) {
  SetDefault("Present", "p");
  // 1: the registry said no; 2: the command line was wrong, as for trevolo-io.
  struct Case {
    std::vector<std::string> args;
    std::string err;
    int status;
  } cases[] = {
      {{"query", "HKCR\\Absent"}, kNotFound, 1},
      {{"query", "HKCR\\Present", "/v", "nothing"}, kNotFound, 1},
      {{"delete", "HKCR\\Absent", "/f"}, kNotFound, 1},
      {{"delete", "HKCR\\Present", "/v", "nothing", "/f"}, kNotFound, 1},
      {{"query", "HKXX\\Present"}, "ERROR: Invalid key name.\n", 2},
      {{"delete", "HKCR", "/f"}, "ERROR: Invalid key name.\n", 2},
      {{"export", "HKXX\\Present"}, "ERROR: Invalid key name.\n", 2},
      {{"query", "HKCR\\Present", "/v"}, "ERROR: Invalid syntax.", 2},
      {{"query", "HKCR\\Present", "/v", "a", "/ve"}, "ERROR: Invalid syntax.", 2},
      {{"query"}, "ERROR: Invalid syntax.", 2},
      {{"frob", "HKCR\\Present"}, "ERROR: Invalid syntax.", 2},
      {{"--bogus"}, "ERROR: Invalid syntax.", 2},
      {{"add", "HKCR\\X", "/t", "REG_DWORD", "/d", "12z", "/f"}, "ERROR: Invalid syntax.", 2},
      {{"add", "HKCR\\X", "/t", "REG_FROB", "/f"}, "ERROR: Invalid syntax.", 2},
  };
  for (const Case& c : cases) {
    ProgramResult result = Reg(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(result.status, c.status) << shown;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << shown;
    EXPECT_EQ(result.out, "") << shown;
  }
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Present"), "p");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Tool, UsageAndVersionGoToStandardOutputWithoutTheStore) {
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"/?"},
                                        {"-?"},
                                        {"--help"},
                                        {"-h"},
                                        {"query", "/?"},
                                        {"query", "HKCR\\X", "-h"}}) {
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    ProgramResult result = Reg(args);
    EXPECT_EQ(result.status, 0) << shown;
    EXPECT_EQ(result.out.rfind("Usage:\n  trevolo-reg query", 0), 0u) << shown << result.out;
    EXPECT_EQ(result.err, "") << shown;
  }
  ProgramResult version = Reg({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "trevolo-reg 1.0\n");
  EXPECT_EQ(version.err, "");
  struct stat info;
  EXPECT_NE(stat(file_.c_str(), &info), 0) << "the store was made";
}

TEST_F(Tool, AddWritesValuesOfEachType) {
  struct Case {
    std::vector<std::string> args;
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {{"/ve", "/d", "C:\\x"}, "", REG_SZ, {'C', ':', '\\', 'x', 0}},
      {{"/v", "Port", "/t", "REG_DWORD", "/d", "0x378"}, "Port", REG_DWORD, {0x78, 3, 0, 0}},
      {{"/v", "Ten", "/t", "reg_dword", "/d", "10"}, "Ten", REG_DWORD, {10, 0, 0, 0}},
      {{"/v", "Bin", "/t", "REG_BINARY", "/d", "00ff7A"}, "Bin", REG_BINARY, {0, 0xff, 0x7a}},
      {{"/v", "Multi", "/t", "REG_MULTI_SZ", "/d", "a\\0b"},
       "Multi",
       REG_MULTI_SZ,
       {'a', 0, 'b', 0, 0}},
      {{"/v", "Empty"}, "Empty", REG_SZ, {0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"add", "HKCR\\Made\\Here"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("/f");
    ProgramResult result = Reg(args);
    EXPECT_EQ(result.status, 0) << c.name << result.err;
    EXPECT_EQ(result.out, kDone);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Made\\Here", 0, KEY_READ, &key), ERROR_SUCCESS);
    BYTE data[32];
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(std::vector<BYTE>(data, data + size), c.data) << c.name;
    RegCloseKey(key);
  }
}

// Decimal or 0x hex, nothing else: a leading zero is not octal, and no sign or blank gets in.
TEST_F(Tool, DwordDataIsDecimalOrHex) {
  struct Accepted {
    const char* text;
    DWORD number;
  } accepted[] = {
      {"010", 10},    {"0", 0},         {"4294967295", 0xffffffff}, {"0xFFFFFFFF", 0xffffffff},
      {"0X1f", 0x1f}, {"0x0378", 0x378}};
  for (const Accepted& a : accepted) {
    ProgramResult result = Reg(
        {"add", "HKCR\\D", "/v", "n", "/t", "REG_DWORD", "/d", a.text, "/f"});
    EXPECT_EQ(result.status, 0) << a.text << result.err;
    DWORD number = 0;
    DWORD size = sizeof number;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "D", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(number, a.number) << a.text;
  }
  for (const char* refused : {" -0", "-0", "+1", " 1", "10 ", "0x", "0x-1", "4294967296",
                              "0x100000000", "1e3", "0o7", "12z", "0x1g"}) {
    ProgramResult result = Reg(
        {"add", "HKCR\\Refused", "/v", "n", "/t", "REG_DWORD", "/d", refused, "/f"});
    EXPECT_EQ(result.status, 2) << refused;
    EXPECT_EQ(result.err,
              "ERROR: Invalid syntax. REG_DWORD data is a decimal number or 0x and hex digits, at "
              "most 4294967295.\n")
        << refused;
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Refused", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// The tool with its standard output on a pseudo-terminal that passes bytes as they are.
ProgramResult RunOnTerminal(const std::vector<std::string>& args) {
  ProgramResult result;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, slave, 1);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(slave);
  char buffer[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the tool has closed its end
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  return result;
}

// A stored value must not retitle the terminal or recolour it; a file still gets the bytes.
TEST_F(Tool, ControlCharactersAreEscapedOnATerminalOnly) {
  const std::string title =
      "\x1b]0;owned\x07"
      "caf\xc3\xa9\xc2\x9b\x9b\t";
  const std::string shown = "\\x1b]0;owned\\x07caf\xc3\xa9\\xc2\\x9b\\x9b\\x09";
  const std::string name = "n\x1b[31m";
  const std::string shownName = "n\\x1b[31m";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "K\x1b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(title.c_str()),
                 static_cast<DWORD>(title.size() + 1));
  RegCloseKey(key);
  win32::registry::CloseStore();

  ProgramResult query = RunOnTerminal({REGISTRY_TOOL, "query", "HKCR\\K\x1b"});
  EXPECT_EQ(query.status, 0);
  EXPECT_EQ(query.out,
            "\nHKEY_CLASSES_ROOT\\K\\x1b\n    " + shownName + "    REG_SZ    " + shown + "\n");
  ProgramResult exported = RunOnTerminal({REGISTRY_TOOL, "export", "HKCR\\K\x1b"});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(exported.out,
            "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\K\\x1b]\n\"" + shownName + "\"=\"" + shown + "\"\n\n");

  ProgramResult piped = Reg({"export", "HKCR\\K\x1b"});
  EXPECT_EQ(piped.out,
            "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\K\x1b]\n\"" + name + "\"=\"" + title + "\"\n\n");
  ProgramResult raw = Reg({"query", "HKCR\\K\x1b"});
  EXPECT_EQ(raw.out, "\nHKEY_CLASSES_ROOT\\K\x1b\n    " + name + "    REG_SZ    " + title + "\n");
}

TEST_F(Tool, AddAsksBeforeOverwritingWithoutForce) {
  SetDefault("Asked", "old");
  ProgramResult no = Reg({"add", "HKCR\\Asked", "/ve", "/d", "new"}, "n\n");
  EXPECT_EQ(no.status, 1);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Asked"), "old");
  ProgramResult yes = Reg({"add", "HKCR\\Asked", "/ve", "/d", "new"}, "yes\n");
  EXPECT_EQ(yes.status, 0);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Asked"), "new");
}

// Unlike RegDeleteKeyA, the tool takes the key with everything below it.
TEST_F(Tool, DeleteRemovesTheWholeSubtreeOnceConfirmed) {
  SetDefault("Kestrin.Application\\DefaultIcon", "/k");
  SetDefault("Kestrin.Application\\Shell\\Open", "/k %1");
  SetDefault("Kestrin.Document.1", "doc");

  ProgramResult asked = Reg({"delete", "HKCR\\Kestrin.Application"}, "");
  EXPECT_EQ(asked.status, 1);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon"), "/k");

  ProgramResult result = Reg({"delete", "HKCR\\kestrin.application"}, "y\n");
  EXPECT_EQ(result.status, 0) << result.err;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kestrin.Document.1"), "doc");
}

TEST_F(Tool, DeleteValueLeavesTheKey) {
  SetDefault("Valued", "default");
  RegSetValueExA(HKEY_CLASSES_ROOT, "TopLevel", 0, REG_SZ, reinterpret_cast<const BYTE*>("t"), 2);
  ProgramResult result = Reg({"delete", "HKCR\\Valued", "/ve", "/f"});
  EXPECT_EQ(result.status, 0) << result.err;
  DWORD size = 0;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Valued", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(Reg({"delete", "HKCR", "/v", "toplevel", "/f"}).status, 0);
  EXPECT_EQ(RegQueryValueExA(HKEY_CLASSES_ROOT, "TopLevel", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(Tool, ExportWritesRegedit4Text) {
  SetDefault("Kestrin.Application\\DefaultIcon", "C:\\Tools\\\"kestrin\".exe");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const BYTE port[4] = {0x78, 0x03, 0, 0};
  const BYTE bytes[2] = {0xab, 0x01};
  RegSetValueExA(key, "Port", 0, REG_DWORD, port, 4);
  RegSetValueExA(key, "Raw", 0, REG_BINARY, bytes, 2);
  RegSetValueExA(key, "Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%P%"), 4);
  RegCloseKey(key);
  RegSetValueA(HKEY_CURRENT_USER, "Elsewhere", REG_SZ, "u", 0);

  const std::string kestrin =
      "[HKEY_CLASSES_ROOT\\Kestrin.Application]\n"
      "\"Port\"=dword:00000378\n"
      "\"Raw\"=hex:ab,01\n"
      "\"Path\"=hex(2):25,50,25,00\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\Kestrin.Application\\DefaultIcon]\n"
      "@=\"C:\\\\Tools\\\\\\\"kestrin\\\".exe\"\n"
      "\n";
  ProgramResult one = Reg({"export", "HKCR\\Kestrin.Application"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, "REGEDIT4\n\n" + kestrin);

  ProgramResult all = Reg({"export"});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "REGEDIT4\n\n[HKEY_CLASSES_ROOT]\n\n" + kestrin +
                         "[HKEY_CURRENT_USER]\n\n"
                         "[HKEY_CURRENT_USER\\Elsewhere]\n@=\"u\"\n\n");
}

TEST_F(Tool, DamagedStoreIsReportedWithItsPathAndLeftAlone) {
  WriteFile(file_, std::string(4096, 'x'));
  for (std::vector<std::string> args : {std::vector<std::string>{"query", "HKCR"},
                                        {"add", "HKCR\\A", "/ve", "/d", "x", "/f"},
                                        {"export"}}) {
    ProgramResult result = Reg(args);
    EXPECT_EQ(result.status, 1) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_EQ(result.err,
              "ERROR: The configuration registry database is corrupt. (" + file_ + ")\n");
  }
  EXPECT_EQ(ReadFile(file_), std::string(4096, 'x'));
}

// Each failure the store can meet has its own sentence, and names the path at fault.
TEST_F(Tool, StoreFailuresSayTheirCause) {
  SetDefault("Kept", "k");
  win32::registry::CloseStore();
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ + "/directory");
  struct Case {
    std::string store;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {dir_ + "/fifo",
       {"query", "HKCR"},
       "ERROR: The registry file is a FIFO, not a regular file. (" + dir_ + "/fifo)\n"},
      {dir_ + "/directory",
       {"add", "HKCR\\A", "/f"},
       "ERROR: The registry file is a directory, not a regular file. (" + dir_ + "/directory)\n"},
      {"/dev/null",
       {"export"},
       "ERROR: The registry file is a character device, not a regular file. (/dev/null)\n"},
      {file_,
       {"add", "HKCR\\A", "/v", std::string(16384, 'v'), "/f"},
       "ERROR: A key name may have at most 255 characters and a value name at most 16383.\n"},
      {file_,
       {"add", "HKCR\\" + std::string(256, 'k'), "/f"},
       "ERROR: A key name may have at most 255 characters and a value name at most 16383.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store + " " + c.args[0]);
    setenv("TREVOLO_REGISTRY", c.store.c_str(), 1);
    ProgramResult result = Reg(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  setenv("TREVOLO_REGISTRY", file_.c_str(), 1);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "k");
}

// A program's start gives up on a busy registry in silence; the tool says what kept it.
TEST_F(Tool, BusyRegistrySaysAnotherProgramHoldsIt) {
  SetDefault("Kept", "k");
  win32::registry::CloseStore();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ProgramResult result = Reg({"add", "HKCR\\Kept", "/ve", "/d", "new", "/f"});
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.err,
      "ERROR: The registry is in use by another program; gave up after waiting 10 seconds. (" +
          file_ + ")\n");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "k");
}

ProgramResult AsNobody(std::vector<std::string> args) {
  args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                             REGISTRY_TOOL});
  return RunProgram(args);
}

TEST_F(Tool, DeniedAccessNamesTheFileOrItsDirectory) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root";
  SetDefault("Kept", "k");
  win32::registry::CloseStore();
  chmod(dir_.c_str(), 0755);
  ProgramResult file = AsNobody({"query", "HKCR\\Kept"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "ERROR: Permission denied on " + file_ + ".\n");

  ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
  chmod(dir_.c_str(), 0555);
  ProgramResult directory = AsNobody({"add", "HKCR\\Kept", "/ve", "/d", "new", "/f"});
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err,
            "ERROR: The registry may only be read: permission denied on " + dir_ + ".\n");
  chmod(dir_.c_str(), 0700);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "k");
}

// A registry the user may only read (its directory is not theirs to write, and no WAL is beside
// it, as when it was copied there or its writer ended cleanly): queries answer, a write is
// refused with what would have to change, and nothing is left beside the file.
TEST_F(Tool, AStoreThatMayOnlyBeReadIsQueriedAndAWriteRefused) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root";
  SetDefault("Kept", "k");
  win32::registry::CloseStore();
  std::filesystem::remove(file_ + "-wal");
  std::filesystem::remove(file_ + "-shm");
  ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
  chmod(dir_.c_str(), 0555);
  ProgramResult query = AsNobody({"query", "HKCR\\Kept", "/ve"});
  ProgramResult add = AsNobody({"add", "HKCR\\Kept", "/ve", "/d", "new", "/f"});
  chmod(file_.c_str(), 0444);
  ProgramResult readOnlyFile = AsNobody({"query", "HKCR\\Kept", "/ve"});
  bool leftBeside = std::filesystem::exists(file_ + "-wal") ||
                    std::filesystem::exists(file_ + "-shm");
  chmod(dir_.c_str(), 0700);
  chmod(file_.c_str(), 0600);
  EXPECT_EQ(query.status, 0) << query.err;
  EXPECT_EQ(query.out, "\nHKEY_CLASSES_ROOT\\Kept\n    (Default)    REG_SZ    k\n\n");
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.err, "ERROR: The registry may only be read: permission denied on " + dir_ + ".\n");
  EXPECT_EQ(readOnlyFile.status, 0) << readOnlyFile.err;
  EXPECT_FALSE(leftBeside);
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "k");
}

// A small file system of its own, filled to the last block before the tool writes.
TEST_F(Tool, FullDiskSaysNoSpaceAndKeepsTheStore) {
  std::string mount = dir_ + "/small";
  std::filesystem::create_directory(mount);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  std::string store = mount + "/registry.sqlite";
  setenv("TREVOLO_REGISTRY", store.c_str(), 1);
  win32::registry::CloseStore();
  SetDefault("Kept", "k");
  win32::registry::CloseStore();
  {
    int fd = open((mount + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
  }
  ProgramResult result = Reg(
      {"add", "HKCR\\Big", "/v", "data", "/d", std::string(64 * 1024, 'd'), "/f"});
  unlink((mount + "/filler").c_str());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ERROR: No space left on the device that holds the registry. (" + store + ")\n");
  EXPECT_EQ(Sqlite(store, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryDefault(HKEY_CLASSES_ROOT, "Kept"), "k");
  win32::registry::CloseStore();
  umount2(mount.c_str(), MNT_DETACH);
}

// SQLite is loaded only when the store is first used: without it the tool still starts, and says
// what is missing. The file the tool loads (the registry's own SQLite module, or without one the
// system's library) is hidden behind an empty one in a mount namespace.
TEST_F(Tool, MissingSqliteIsNamedWhenTheStoreIsFirstUsed) {
  char library[PATH_MAX];
#ifdef REGISTRY_SQLITE_MODULE
  const char* file = REGISTRY_SQLITE_MODULE;
#else
  Dl_info info{};
  const char* file = dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) ? info.dli_fname
                                                                                 : "";
#endif
  if (realpath(file, library) == nullptr) GTEST_SKIP() << "cannot find SQLite's file";
  if (geteuid() != 0 || std::system("/usr/bin/unshare -m true 2>/dev/null") != 0) {
    GTEST_SKIP() << "needs root and unshare to hide a library";
  }
  std::string hide = std::string("mount --bind /dev/null ") + library + " && exec \"$@\"";
  ProgramResult usage = RunProgram(
      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", hide, "sh", REGISTRY_TOOL, "/?"});
  EXPECT_EQ(usage.status, 0) << usage.err;
  ProgramResult query = RunProgram(
      {"/usr/bin/unshare", "-m", "/bin/sh", "-c", hide, "sh", REGISTRY_TOOL, "query", "HKCU"});
  EXPECT_EQ(query.status, 1);
  EXPECT_EQ(query.out, "");
  EXPECT_EQ(query.err.rfind("ERROR: The registry needs the SQLite library, which could not be "
                            "loaded: ",
                            0),
            0u)
      << query.err;
  EXPECT_NE(query.err.find(file), std::string::npos) << query.err;
  EXPECT_NE(query.err.find(std::string(" (") + win32::registry::SqliteRemedy() + ").\n"),
            std::string::npos)
      << query.err;
}

#ifdef REGISTRY_SQLITE_MODULE
// The module's stand-ins for the math library load it when one of SQLite's SQL math functions
// first runs: they answer as libm's own, of one argument and of two. Loaded here beside the
// system's SQLite, which this process links: the module's calls to itself stay its own.
TEST(SqliteModule, MathFunctionsAnswerAsTheMathLibrarys) {
  void* module = dlopen(REGISTRY_SQLITE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto open = reinterpret_cast<decltype(&sqlite3_open_v2)>(dlsym(module, "sqlite3_open_v2"));
  auto exec = reinterpret_cast<decltype(&sqlite3_exec)>(dlsym(module, "sqlite3_exec"));
  auto close = reinterpret_cast<decltype(&sqlite3_close)>(dlsym(module, "sqlite3_close"));
  ASSERT_TRUE(open && exec && close);
  sqlite3* db = nullptr;
  ASSERT_EQ(open(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  std::string answer;
  auto keep = [](void* out, int columns, char** values, char**) {
    for (int i = 0; i < columns; ++i) {
      *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "null") + " ";
    }
    return 0;
  };
  EXPECT_EQ(exec(db,
                 "SELECT sqrt(16), pow(2, 10), exp(0), ln(1), atan2(0, 1), mod(7, 3), trunc(2.7), "
                 "acos(1), cos(0), tanh(0)",
                 keep, &answer, nullptr),
            SQLITE_OK);
  EXPECT_EQ(answer, "4.0 1024.0 1.0 0.0 0.0 1.0 2.0 0.0 1.0 0.0 ");
  close(db);
  dlclose(module);
}
#endif

// Each run opens the store afresh, writes and leaves the WAL for the next: the WAL is folded back
// and emptied now and then, so it stays short however often programs start, and the next open
// reads little.
TEST_F(Tool, ManyRunsKeepTheWalShort) {
  constexpr int kRuns = 120;
  for (int i = 1; i <= kRuns; ++i) {
    ProgramResult run = Reg(
        {"add", "HKCU\\Runs", "/v", "n", "/t", "REG_DWORD", "/d", std::to_string(i), "/f"});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  std::error_code error;
  auto wal = std::filesystem::file_size(file_ + "-wal", error);
  EXPECT_LT(error ? 0 : wal, 256u * 1024) << "the WAL grew by every run";
  ProgramResult query = Reg({"query", "HKCU\\Runs", "/v", "n"});
  EXPECT_NE(query.out.find("REG_DWORD    0x78"), std::string::npos) << query.out;
}

// Every program's first open reads the WAL back, and programs starting together wait on that:
// a run that wrote, alone, folds it in, so the next ones find it empty; a run that only reads
// leaves it as it is. While another program has the store open, nothing is waited for.
TEST_F(Tool, AWriterAloneLeavesTheWalEmpty) {
  auto walSize = [this] {
    std::error_code error;
    auto size = std::filesystem::file_size(file_ + "-wal", error);
    return error ? 0 : size;
  };
  ASSERT_EQ(Reg({"add", "HKCU\\Folded", "/v", "n", "/d", "1", "/f"}).status, 0);
  EXPECT_EQ(walSize(), 0u);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // as a program's
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM key;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(Reg({"add", "HKCU\\Folded", "/v", "n", "/d", "2", "/f"}).status, 0);
  EXPECT_GT(walSize(), 0u) << "folded while another program read";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_EQ(Reg({"query", "HKCU\\Folded", "/v", "n"}).status, 0);
  EXPECT_GT(walSize(), 0u) << "a run that only read folded the WAL";
  ASSERT_EQ(Reg({"add", "HKCU\\Folded", "/v", "n", "/d", "3", "/f"}).status, 0);
  EXPECT_EQ(walSize(), 0u);
  EXPECT_NE(Reg({"query", "HKCU\\Folded", "/v", "n"}).out.find("    3"), std::string::npos);
}

}  // namespace
