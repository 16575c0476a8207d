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
    chmod(dir_.Path().c_str(), 0777);
    fs::copy_file(SECURE_PROBE, dir_ / "plain");
    fs::copy_file(SECURE_PROBE, dir_ / "capable");
    // A capability that reaches no port or device: what counts is the secure execution it brings.
    std::string give = setcap_ + " cap_net_bind_service+ep " + (dir_ / "capable");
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
    std::string out = dir_ / "report";
    std::filesystem::remove(out);
    ptyrun::PtyRun run("/usr/bin/setpriv",
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", dir_ / copy, out},
                       env);
    return run.Wait(10000);
  }
  std::string Report() { return support::ReadFile(dir_ / "report"); }

  support::TempDir dir_{"secure-env"};
  std::string setcap_;
};

TEST_F(SecureEnvironment, CursesTakesNoTerminalDescriptionFromTheUser) {
  std::map<std::string, std::string> env = {{"TERM", "evilterm"}, {"TERMINFO", dir_ / "terminfo"}};
  ptyrun::Ended plain = Run("plain", env);
  ASSERT_EQ(plain.status, 0) << "the description is usable without the capability\n" << plain.out;
  ptyrun::Ended capable = Run("capable", env);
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
                                            {"FONTCONFIG_FILE", dir_ / "fonts.conf"}};
  ASSERT_EQ(Run("plain", env).status, 0);
  std::string plain = Report();
  EXPECT_NE(plain.find("secure=0"), std::string::npos) << plain;
  for (const auto& [name, value] : env)
    EXPECT_NE(plain.find(name + "="), std::string::npos) << name << " reaches a plain program";
  ASSERT_EQ(Run("capable", env).status, 0);
  std::string capable = Report();
  EXPECT_NE(capable.find("secure=1"), std::string::npos) << capable;
  for (const auto& [name, value] : env)
    EXPECT_EQ(capable.find(name + "="), std::string::npos) << name << "\n" << capable;
  EXPECT_EQ(capable.find("HOME="), std::string::npos) << capable;
  EXPECT_NE(capable.find("TERM=xterm-256color"), std::string::npos) << "TERM stays";
}

}  // namespace
