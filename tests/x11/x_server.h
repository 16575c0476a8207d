// A private X server for a test: Xvfb on a display number of its own, and openbox when a test
// needs a window manager. Tests skip when Xvfb is not installed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class XServer {
 public:
  // Starts Xvfb (and openbox with `wm`) and points DISPLAY at it; Ok() is false when either is
  // missing.
  explicit XServer(bool wm) {
    if (!Installed("Xvfb") || (wm && !Installed("openbox"))) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      dup2(fds[1], 3);
      if (fds[0] != 3) close(fds[0]);
      if (fds[1] != 3) close(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-auth", "/dev/null", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number = ReadLine(fds[0]);
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    if (wm) StartWm();
    ok_ = true;
  }
  ~XServer() {
    for (pid_t p : {wm_, server_}) {
      if (p <= 0) continue;
      kill(p, SIGTERM);
      waitpid(p, nullptr, 0);
    }
  }
  bool Ok() const { return ok_; }
  const std::string& Display() const { return display_; }

 private:
  // The display number and its newline may come in two writes; closing early fails the second.
  static std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  static bool Installed(const char* tool) {
    std::string check = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
  }
  // Waits until openbox has claimed the screen (it names itself on the root window).
  void StartWm() {
    wm_ = fork();
    if (wm_ == 0) {
      std::string config = std::string(TEST_SOURCE_ROOT) + "/tests/x11/openbox.xml";
      execlp("openbox", "openbox", "--config-file", config.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") ==
          0)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }

  pid_t server_ = -1, wm_ = -1;
  std::string display_;
  bool ok_ = false;
};
