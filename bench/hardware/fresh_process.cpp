#include "fresh_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

}  // namespace

ProcessRun RunFreshProcess(const char* argument) {
  ProcessRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>("hardware_bench"), const_cast<char*>(argument), nullptr};
    execv("/proc/self/exe", argv);
    std::perror("hardware_bench: exec");
    _exit(127);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return run;
  }
  run.output = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}
