// A program holding a file capability, run by an ordinary user, reads no library setting from
// the environment: curses takes no terminal description from the user's TERMINFO, and the
// variables libraries read are gone before they start. Needs root (to give the capability and
// to start the probe as nobody) and setcap; skipped without them.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pty_run.h"
#include "temp_dir.h"

#ifndef SECURE_PROBE
#error "SECURE_PROBE names the probe program"
#endif

namespace {

namespace fs = std::filesystem;

class SecureEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    if (!getpwnam("nobody")) GTEST_SKIP() << "no user nobody";
    for (const char* setcap : {"/usr/sbin/setcap", "/sbin/setcap"})
      if (access(setcap, X_OK) == 0) setcap_ = setcap;
    if (setcap_.empty()) GTEST_SKIP() << "no setcap";
    // Only root's to change, as the privileged copy's directories must be; nobody writes its
    // report into a directory of its own.
    chmod(dir_.Path().c_str(), 0755);
    fs::create_directory(dir_ / "out");
    chmod((dir_ / "out").c_str(), 0777);
    fs::copy_file(SECURE_PROBE, dir_ / "plain");
    // The privileged copy where only root can change it, or it would refuse to start.
    fs::create_directory(dir_ / "bin");
    chmod((dir_ / "bin").c_str(), 0755);
    fs::copy_file(SECURE_PROBE, dir_ / "bin/capable");
    // A capability that reaches no port or device: what counts is the secure execution it brings.
    std::string give = setcap_ + " cap_net_bind_service+ep " + (dir_ / "bin/capable");
    if (std::system(give.c_str()) != 0) GTEST_SKIP() << "setcap failed here";
    // The user's own terminal description, under a name the system does not know.
    fs::create_directories(dir_ / "terminfo/e");
    for (const char* system : {"/usr/share/terminfo/x/xterm", "/lib/terminfo/x/xterm"})
      if (fs::exists(system)) fs::copy_file(system, dir_ / "terminfo/e/evilterm");
    chmod((dir_ / "terminfo").c_str(), 0755);
    chmod((dir_ / "terminfo/e").c_str(), 0755);
  }

  // The probe started as nobody, its output file beside it.
  ptyrun::Ended Run(const std::string& copy, std::map<std::string, std::string> env) {
    env["HOME"] = dir_.Path();
    std::string out = dir_ / "out/report";
    std::filesystem::remove(out);
    ptyrun::PtyRun run("/usr/bin/setpriv",
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", dir_ / copy, out},
                       env);
    return run.Wait(10000);
  }
  std::string Report() { return support::ReadFile(dir_ / "out/report"); }

  support::TempDir dir_{"secure-env"};
  std::string setcap_;
};

TEST_F(SecureEnvironment, CursesTakesNoTerminalDescriptionFromTheUser) {
  std::map<std::string, std::string> env = {{"TERM", "evilterm"}, {"TERMINFO", dir_ / "terminfo"}};
  ptyrun::Ended plain = Run("plain", env);
  ASSERT_EQ(plain.status, 0) << "the description is usable without the capability\n" << plain.out;
  ptyrun::Ended capable = Run("bin/capable", env);
  EXPECT_EQ(capable.status, 2) << capable.out;
  EXPECT_NE(capable.out.find("Error opening terminal: evilterm"), std::string::npos) << capable.out;
}

TEST_F(SecureEnvironment, TheVariablesLibrariesReadAreGone) {
  std::map<std::string, std::string> env = {{"TERMINFO_DIRS", dir_ / "terminfo"},
                                            {"TERMCAP", "x"},
                                            {"LINES", "5"},
                                            {"COLUMNS", "9"},
                                            {"ESCDELAY", "1"},
                                            {"NCURSES_NO_UTF8_ACS", "1"},
                                            {"SQLITE_TMPDIR", dir_.Path()},
                                            {"XDG_DATA_HOME", "/x"},
                                            {"TREVOLO_BACKEND", "sim"},
                                            {"XLOCALEDIR", dir_.Path()},
                                            {"XLOCALELIBDIR", dir_.Path()},
                                            {"XCURSOR_PATH", dir_.Path()},
                                            {"XDG_CONFIG_HOME", dir_ / "config"},
                                            {"XDG_CACHE_HOME", dir_ / "cache"},
                                            {"FONTCONFIG_FILE", dir_ / "fonts.conf"}};
  ASSERT_EQ(Run("plain", env).status, 0);
  std::string plain = Report();
  EXPECT_NE(plain.find("secure=0"), std::string::npos) << plain;
  for (const auto& [name, value] : env)
    EXPECT_NE(plain.find(name + "="), std::string::npos) << name << " reaches a plain program";
  ASSERT_EQ(Run("bin/capable", env).status, 0);
  std::string capable = Report();
  EXPECT_NE(capable.find("secure=1"), std::string::npos) << capable;
  for (const auto& [name, value] : env)
    EXPECT_EQ(capable.find(name + "="), std::string::npos) << name << "\n" << capable;
  EXPECT_EQ(capable.find("HOME="), std::string::npos) << capable;
  EXPECT_NE(capable.find("TERM=xterm-256color"), std::string::npos) << "TERM stays";
}

// fontconfig, started as the X display's libraries start it, reads a user's fonts.conf (under
// XDG_CONFIG_HOME, naming a font folder and a cache folder of theirs), a cache under
// XDG_CACHE_HOME and fonts under XDG_DATA_DIRS without the capability, and none of them with it.
TEST_F(SecureEnvironment, FontconfigReadsOnlyTheSystemsFiles) {
  for (const char* sub : {"config/fontconfig", "userfonts", "usercache", "cache", "data/fonts"})
    fs::create_directories(dir_ / sub);
  support::WriteFile(dir_ / "config/fontconfig/fonts.conf",
                     "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + (dir_ / "userfonts") +
                         "</dir>\n  <cachedir>" + (dir_ / "usercache") +
                         "</cachedir>\n</fontconfig>\n");
  for (const char* sub : {"usercache", "cache"}) chmod((dir_ / sub).c_str(), 0777);
  ASSERT_EQ(chown((dir_ / "data").c_str(), 65534, 65534), 0);  // the user's own
  std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", dir_ / "config"},
                                            {"XDG_CACHE_HOME", dir_ / "cache"},
                                            {"XDG_DATA_DIRS", (dir_ / "data") + ":/usr/share"}};
  ASSERT_EQ(Run("plain", env).status, 0);
  std::string plain = Report();
  if (plain.find("FcConfigGetFontDirs") == std::string::npos) GTEST_SKIP() << "no fontconfig";
  EXPECT_NE(plain.find("FcConfigGetConfigFiles: " + (dir_ / "config/fontconfig/fonts.conf")),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("FcConfigGetFontDirs: " + (dir_ / "userfonts")), std::string::npos) << plain;
  EXPECT_NE(plain.find("FcConfigGetCacheDirs: " + (dir_ / "usercache")), std::string::npos)
      << plain;
  for (const char* sub : {"usercache", "cache"}) {
    fs::remove_all(dir_ / sub);
    fs::create_directory(dir_ / sub);
    chmod((dir_ / sub).c_str(), 0777);
  }
  ASSERT_EQ(Run("bin/capable", env).status, 0);
  std::string capable = Report();
  EXPECT_NE(capable.find("FcConfigGetFontDirs"), std::string::npos) << capable;
  EXPECT_EQ(capable.find(dir_.Path() + "/"), std::string::npos)
      << "the user's files reach fontconfig\n"
      << capable;
  EXPECT_NE(capable.find("XDG_DATA_DIRS=/usr/share\n"), std::string::npos) << capable;
  for (const char* sub : {"usercache", "cache"})
    EXPECT_TRUE(fs::is_empty(dir_ / sub)) << sub << " was written";
}

// A privileged copy in a directory another user could change (theirs, or writable by a group)
// runs nothing of its own, and says to install the program.
TEST_F(SecureEnvironment, APrivilegedCopyAnotherUserCouldReplaceRefusesToStart) {
  struct Case {
    const char* dir;
    uid_t owner;
    mode_t mode;
    const char* why;
  } const cases[] = {
      {"users", 65534, 0755, "is owned by uid 65534"},
      {"group", 0, 0775, "is writable by its group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::string dir = dir_ / c.dir;
    fs::create_directory(dir);
    fs::copy_file(SECURE_PROBE, dir + "/capable");
    std::string give = setcap_ + " cap_net_bind_service+ep " + dir + "/capable";
    ASSERT_EQ(std::system(give.c_str()), 0);
    ASSERT_EQ(chown(dir.c_str(), c.owner, 0), 0);
    chmod(dir.c_str(), c.mode);
    ptyrun::Ended e = Run(std::string(c.dir) + "/capable", {});
    EXPECT_EQ(e.status, 2) << e.out;
    EXPECT_NE(e.out.find(dir + " " + c.why), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("install the program"), std::string::npos) << e.out;
    EXPECT_FALSE(fs::exists(dir_ / "out/report")) << "the program ran";
  }
}

}  // namespace
