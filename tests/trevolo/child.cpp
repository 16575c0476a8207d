#include "child.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

ChildRun run_probe(const std::vector<std::string>& env, const std::vector<std::string>& calls) {
  TempDir io;
  std::string out = io.Path() + "/out", err = io.Path() + "/err";
  std::vector<char*> argv{const_cast<char*>(TREVOLO_PROBE)};
  for (const auto& c : calls) argv.push_back(const_cast<char*>(c.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> full = env;
  // Only the sanitizers' options pass through from the test's own environment.
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) full.push_back(std::string(keep) + "=" + v);
  std::vector<char*> envp;
  for (auto& e : full) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    alarm(30);  // a child that hangs fails its case instead of the whole run
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}
