// An X server of the benchmark's own: Xvfb on the first free display, no window manager.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// Its process; `display` gets its name (":N").
inline pid_t StartXvfb(std::string* display) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 3);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           "-auth", "/dev/null", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // The number and its newline may come in two writes; closing early would fail the second.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    std::fprintf(stderr, "Xvfb did not start (apt-get install xvfb)\n");
    std::exit(1);
  }
  *display = ":" + number;
  return pid;
}

}  // namespace bench
