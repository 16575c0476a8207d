// A program holding a file capability, run by an ordinary user, reads no library setting from
// the environment: curses takes no terminal description from the user's TERMINFO, and the
// variables libraries read are gone before they start; and it loads no module another user
// could replace. Needs root (to give the capability and to start the probe as nobody) and
// setcap; skipped without them.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pty_run.h"
#include "temp_dir.h"

#if !defined(SECURE_PROBE) || !defined(SECURE_REGISTRY_PROBE) || !defined(MARKED_SQLITE_MODULE)
#error "SECURE_PROBE, SECURE_REGISTRY_PROBE and MARKED_SQLITE_MODULE name the probes"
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

  // The registry probe as nobody, in a mount namespace of its own where the installed modules'
  // directory ($m) is what the shell commands `setup` made of it, over what the system has (an
  // overlay on the deepest directory of its path there is, not a link: nothing of the machine's
  // own files changes); $d is the test's directory, $real the registry's SQLite module, $marked
  // the marked one. Exit status 77: no such namespace here.
  ptyrun::Ended RunWithModules(const std::string& copy, const std::string& setup,
                               std::map<std::string, std::string> env = {}) {
    static const char kScript[] = R"sh(d=$1 m=$2 real=$3 marked=$4 setup=$5; shift 5
case $m in /?*/?*) ;; *) exit 79 ;; esac
mount -t tmpfs -o mode=0755 modules "$d/ns" || exit 77
a=$m; while [ ! -d "$a" ] || [ -L "$a" ]; do a=${a%/*}; done
[ -n "$a" ] && [ "$a" != / ] || exit 77
mkdir "$d/ns/upper" "$d/ns/work" || exit 77
mount -t overlay overlay -o "lowerdir=$a,upperdir=$d/ns/upper,workdir=$d/ns/work" "$a" || exit 77
[ "$(stat -f -c %T "$a")" = overlayfs ] || exit 77
rm -rf "$m" && mkdir -p "$m" && chmod 755 "$m" || exit 78
eval "$setup" || exit 78
exec "$@")sh";
    env["HOME"] = dir_.Path();
    std::string out = dir_ / "out/report";
    std::filesystem::remove(out);
    fs::create_directories(dir_ / "ns");
    std::string real;
#ifdef SQLITE_MODULE
    real = SQLITE_MODULE;
#endif
    ptyrun::PtyRun run(
        "/usr/bin/unshare",
        {"--mount", "--propagation", "private", "/bin/sh", "-c", kScript, "sh", dir_.Path(),
         INSTALLED_MODULE_DIR, real, MARKED_SQLITE_MODULE, setup, "/usr/bin/setpriv",
         "--reuid=nobody", "--regid=nogroup", "--clear-groups", dir_ / copy, out},
        env);
    return run.Wait(10000);
  }

  // The registry probe as bin/registry-capable, with the capability, and bin/registry-plain.
  void CopyRegistryProbes() {
    for (const char* name : {"registry-capable", "registry-plain"})
      fs::copy_file(SECURE_REGISTRY_PROBE, dir_ / ("bin/" + std::string(name)));
    std::string give = setcap_ + " cap_net_bind_service+ep " + (dir_ / "bin/registry-capable");
    ASSERT_EQ(std::system(give.c_str()), 0);
  }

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

// The registry's SQLite module, loaded with privileges, comes from the installed modules'
// directory alone, and only when no other user could replace it: the file, every directory the
// path goes through, and every link on the way. A refused module's code never runs (the marked
// one says when it does), the registry says why, and the installed one is taken.
TEST_F(SecureEnvironment, TheRegistryLoadsNoSqliteModuleAnotherUserCouldReplace) {
#ifndef SQLITE_MODULE
  GTEST_SKIP() << "built without the registry's SQLite module";
#else
  if (access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "no unshare";
  ASSERT_NO_FATAL_FAILURE(CopyRegistryProbes());
  const std::string m = INSTALLED_MODULE_DIR, d = dir_.Path();
  const std::string file = m + "/libtrevolo-sqlite.so";
  const std::string place = m.substr(0, m.rfind('/'));
  constexpr const char* kNone = "";
  struct Case {
    const char* what;
    std::string setup;
    std::string ran;  // the marked module whose code ran
    std::string why;  // what the registry says when it refuses
  } const cases[] = {
      {"the installed module", "cp \"$real\" \"$m/libtrevolo-sqlite.so\"", kNone, kNone},
      {"a module where it is installed", "cp \"$marked\" \"$m/libtrevolo-sqlite.so\"", file, kNone},
      {"a module others can write",
       "cp \"$marked\" \"$m/libtrevolo-sqlite.so\" && chmod 666 \"$m\"/*", kNone,
       file + " is writable by others"},
      {"another user's module",
       "cp \"$marked\" \"$m/libtrevolo-sqlite.so\" && chown 65534 \"$m\"/*", kNone,
       file + " is owned by uid 65534"},
      {"a directory its group can write",
       "cp \"$marked\" \"$m/libtrevolo-sqlite.so\" && chmod 775 \"$m\"", kNone,
       m + " is writable by its group"},
      {"a link to another user's directory",
       "mkdir \"$d/theirs\" && cp \"$marked\" \"$d/theirs/libtrevolo-sqlite.so\" && "
       "chown -R 65534 \"$d/theirs\" && rmdir \"$m\" && ln -s \"$d/theirs\" \"$m\"",
       kNone, d + "/theirs"},
      {"a link in a directory others can write",
       "mkdir \"$d/root-owned\" && cp \"$marked\" \"$d/root-owned/libtrevolo-sqlite.so\" && "
       "rmdir \"$m\" && ln -s \"$d/root-owned\" \"$m\" && chmod 777 \"${m%/*}\"",
       kNone, place + " is writable by others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ptyrun::Ended e = RunWithModules("bin/registry-capable", c.setup);
    if (e.status == 77) GTEST_SKIP() << "no private mount namespace with an overlay here";
    ASSERT_EQ(e.status, 0) << e.out;
    std::string report = Report();
    EXPECT_NE(report.find("secure=1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("ran=" + c.ran + "\n"), std::string::npos) << report;
    if (c.why.empty()) {
      EXPECT_EQ(report.find("status=126\n"), std::string::npos) << "SQLite was refused\n" << report;
      EXPECT_NE(report.find("failure=\n"), std::string::npos) << report;
    } else {
      EXPECT_NE(report.find("status=126\n"), std::string::npos) << "SQLite was loaded\n" << report;
      EXPECT_NE(report.find("another user could replace: "), std::string::npos) << report;
      EXPECT_NE(report.find(c.why), std::string::npos) << report;
    }
  }
#endif
}

// Nothing installed, and the user's module where a program without privileges finds it, beside
// itself (and on LD_LIBRARY_PATH): with privileges, the system's SQLite is taken instead.
TEST_F(SecureEnvironment, ThePrivilegedRegistryTakesNoModuleFromBesideTheProgram) {
#ifndef SQLITE_MODULE
  GTEST_SKIP() << "built without the registry's SQLite module";
#else
  if (access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "no unshare";
  ASSERT_NO_FATAL_FAILURE(CopyRegistryProbes());
  std::string beside = dir_ / ("bin/" MODULE_FROM_BIN);
  fs::create_directories(beside);
  fs::copy_file(MARKED_SQLITE_MODULE, beside + "/libtrevolo-sqlite.so");
  fs::create_directory(dir_ / "users");
  fs::copy_file(MARKED_SQLITE_MODULE, dir_ / "users/libtrevolo-sqlite.so");
  for (const std::string& theirs :
       {fs::path(beside).lexically_normal().parent_path().string(), dir_ / "users"}) {
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0) << theirs;
    for (const auto& entry : fs::recursive_directory_iterator(theirs))
      ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
  }
  std::map<std::string, std::string> env = {{"LD_LIBRARY_PATH", dir_ / "users"}};
  const std::string notInstalled = "rmdir \"$m\"";
  ptyrun::Ended plain = RunWithModules("bin/registry-plain", notInstalled, env);
  if (plain.status == 77) GTEST_SKIP() << "no private mount namespace with an overlay here";
  ASSERT_EQ(plain.status, 0) << plain.out;
  EXPECT_NE(Report().find("/trevolo/libtrevolo-sqlite.so\n"), std::string::npos)
      << "a program without privileges takes the module beside it\n"
      << Report();
  ptyrun::Ended capable = RunWithModules("bin/registry-capable", notInstalled, env);
  ASSERT_EQ(capable.status, 0) << capable.out;
  std::string report = Report();
  EXPECT_NE(report.find("secure=1\n"), std::string::npos) << report;
  EXPECT_NE(report.find("ran=\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("status=126\n"), std::string::npos) << report;
#endif
}

}  // namespace
