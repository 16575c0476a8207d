#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef TEST_BINARY_DIR
#error "TEST_BINARY_DIR names the build directory"
#endif

namespace support {

std::vector<std::string> Run::Screens() const {
  std::vector<std::string> screens;
  std::string current;
  for (const std::string& line : Lines(out)) {
    if (line == "----") {
      screens.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
  }
  return screens;
}

std::string ProgramPath(const std::string& name) {
  return std::string(TEST_BINARY_DIR) + "/bin/" + name;
}

Run RunProgram(const Launch& launch) {
  TempDir dir;
  std::string out = dir / "out", err = dir / "err", script = dir / "script";
  std::string scriptText;
  for (const std::string& line : launch.script) scriptText += line + "\n";
  WriteFile(script, scriptText);

  std::map<std::string, std::string> env = {
      {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
      {"HOME", dir.Path()},
      {"TREVOLO_BACKEND", "sim"},
      {"TREVOLO_DISPLAY", "headless"},
      {"TREVOLO_HEADLESS_INPUT", script},
      {"TREVOLO_REGISTRY", dir / "registry.sqlite"},
  };
  // Sanitizer settings pass through, so a sanitized build reports from the child too.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env[name] = value;
  for (const auto& [name, value] : launch.env) env[name] = value;

  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = launch.program;
  argv.push_back(program.data());
  std::vector<std::string> args = launch.args;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    alarm(60);  // a program that never ends is a failure, not a hung test run
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Run run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

}  // namespace support
