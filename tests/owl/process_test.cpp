// The process entry, run for real: the demo program on the headless driver, driven by a script.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {
struct Outcome {
  int status = -1;  // exit code, or 128 + signal
  std::string out;
  std::string err;
};

struct Start {
  std::vector<std::string> args;
  std::vector<std::string> env;   // NAME=VALUE; TREVOLO_DISPLAY is left unset unless given
  std::string script;             // the headless input, when not empty
  int signalAfterDump = 0;        // sent once a dump (with no script, the start line) is printed
  bool againWhenRefused = false;  // and again once the demo says it refused to close
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void ReadInto(int fd, std::string& into) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) into.append(buffer, static_cast<size_t>(n));
}

Outcome RunDemo(const Start& s) {
  support::TempDir dir("owl-demo");
  std::string script = s.script.empty() ? "" : dir.File("script", s.script);
  int out[2], err[2];
  if (pipe(out) || pipe(err)) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, STDIN_FILENO);
    unsetenv("TREVOLO_DISPLAY");
    unsetenv("TREVOLO_SHOW");
    unsetenv("DISPLAY");
    if (!script.empty()) setenv("TREVOLO_HEADLESS_INPUT", script.c_str(), 1);
    for (const std::string& e : s.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(DEMO_PROGRAM)};
    for (const std::string& a : s.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DEMO_PROGRAM, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Outcome result;
  bool signalled = false;
  bool signalledAgain = false;
  pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && poll(fds, 2, 10000) > 0) {
    for (pollfd& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      std::string& into = &p == &fds[0] ? result.out : result.err;
      size_t before = into.size();
      ReadInto(p.fd, into);
      if (into.size() == before) {
        close(p.fd);
        p.fd = -1;
        --open;
      }
    }
    if (s.signalAfterDump && !signalled && Has(result.out, s.script.empty() ? "show " : "----")) {
      signalled = true;
      kill(pid, s.signalAfterDump);
    }
    if (s.againWhenRefused && !signalledAgain && Has(result.out, "refused")) {
      signalledAgain = true;
      kill(pid, s.signalAfterDump);
    }
  }
  int status = 0;
  if (open > 0) kill(pid, SIGKILL);  // hung: fail rather than wait forever
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

const char kHeadless[] = "TREVOLO_DISPLAY=headless";

TEST(Process, ButtonReachesItsHandlerAndClosingEndsWithTheLoopsCode) {
  Outcome o = RunDemo({{}, {kHeadless}, "dump\nclick 101\ndump\nclose\n"});
  EXPECT_EQ(o.status, 0) << o.err;
  size_t first = o.out.find("----");
  ASSERT_NE(first, std::string::npos) << o.out;
  EXPECT_TRUE(Has(o.out.substr(0, first), "waiting")) << o.out;
  EXPECT_TRUE(Has(o.out.substr(first), "went")) << o.out;
  EXPECT_TRUE(Has(o.out, "Demo")) << "the frame's title\n" << o.out;
}

TEST(Process, TheDialogsCloseButtonEndsTheProgram) {
  Outcome o = RunDemo({{}, {kHeadless}, "click 2\n"});
  EXPECT_EQ(o.status, 0) << o.err;
}

TEST(Process, ArgumentsComeBackAsTheSameTokens) {
  Outcome o = RunDemo(
      {{"-u", "two words", "say \"hi\"", "", "/x=1", "plain"}, {kHeadless}, "close\n"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(Has(o.out,
                  "tokens option[u] name[two words] name[say \"hi\"] name[] option[x] "
                  "value[1] name[plain] \n"))
      << o.out;
}

TEST(Process, ShowCommandFromTheEnvironment) {
  const struct {
    const char* value;
    const char* shown;
    bool warns;
  } cases[] = {
      {nullptr, "show 1 ", false}, {"0", "show 0 ", false}, {"11", "show 11 ", false},
      {"12", "show 1 ", true},     {"3x", "show 1 ", true}, {"-1", "show 1 ", true},
  };
  for (const auto& c : cases) {
    std::vector<std::string> env{kHeadless};
    if (c.value) env.push_back(std::string("TREVOLO_SHOW=") + c.value);
    Outcome o = RunDemo({{}, env, "close\n"});
    EXPECT_TRUE(Has(o.out, c.shown)) << (c.value ? c.value : "unset") << "\n" << o.out;
    EXPECT_EQ(Has(o.err, "TREVOLO_SHOW"), c.warns) << (c.value ? c.value : "unset") << o.err;
  }
}

TEST(Process, NoDisplayToUseEndsWithStatusTwo) {
  const struct {
    const char* env;
    const char* says;
  } cases[] = {
#ifdef TREVOLO_HAS_X11
      {nullptr, "demo: needs a terminal or an X display (or set TREVOLO_DISPLAY=headless)\n"},
      {"TREVOLO_DISPLAY=x11", "demo: cannot open the X display: DISPLAY is not set"},
      // Without TREVOLO_DISPLAY and without a terminal, DISPLAY chooses X11.
      {"DISPLAY=:31999", "demo: cannot open the X display ':31999'"},
#else
      {nullptr, "demo: needs a terminal (or set TREVOLO_DISPLAY=headless)\n"},
#endif
      {"TREVOLO_DISPLAY=wayland", "demo: unknown TREVOLO_DISPLAY 'wayland'"},
#ifdef TREVOLO_HAS_TERMINAL
      {"TREVOLO_DISPLAY=terminal", "demo: cannot start the terminal"},
#else
      {"TREVOLO_DISPLAY=terminal", "demo: unknown TREVOLO_DISPLAY 'terminal' (use "},
#endif
  };
  for (const auto& c : cases) {
    std::vector<std::string> env;
    if (c.env) env.push_back(c.env);
    Outcome o = RunDemo({{}, env, ""});
    EXPECT_EQ(o.status, 2) << (c.env ? c.env : "unset");
    EXPECT_TRUE(Has(o.err, c.says)) << o.err;
  }
}

TEST(Process, WithoutAnInputScriptTheHeadlessDisplaySaysSo) {
  Outcome o = RunDemo({{}, {kHeadless}, "", SIGTERM});
  EXPECT_TRUE(Has(o.err, "demo: the headless display has no input script")) << o.err;
}

TEST(Process, ASignalClosesTheWindowInOrder) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    Outcome o = RunDemo({{}, {kHeadless}, "dump\n", sig});
    EXPECT_EQ(o.status, 0) << "signal " << sig << "\n" << o.err;
  }
}

TEST(Process, ASignalClosesAHiddenMainWindow) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    Outcome o = RunDemo({{}, {kHeadless, "TREVOLO_SHOW=0"}, "dump\n", sig});
    EXPECT_EQ(o.status, 0) << "signal " << sig << "\n" << o.err;
  }
}

TEST(Process, ASecondSignalEndsTheProcessAtOnceWithThatSignal) {
  Outcome o = RunDemo({{}, {kHeadless, "DEMO_REFUSE_CLOSE=1"}, "dump\n", SIGTERM, true});
  EXPECT_EQ(o.status, 128 + SIGTERM) << o.err;
  EXPECT_TRUE(Has(o.out, "refused")) << "the first signal asked to close\n" << o.out;
}
}  // namespace
