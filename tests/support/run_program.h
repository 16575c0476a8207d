// Runs one of the programs as a process, on the headless display with an input script, and
// collects what it printed and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace support {

struct Run {
  int status = -1;       // exit status, or 128 + signal
  std::string out;       // standard output (the script's `dump` screens)
  std::string err;       // standard error (message boxes, diagnostics)

  // The screens the script dumped, in order.
  std::vector<std::string> Screens() const;
};

struct Launch {
  std::string program;                        // path of the executable
  std::vector<std::string> args;
  std::map<std::string, std::string> env;     // added to (or replacing in) a clean environment
  std::vector<std::string> script;            // TREVOLO_HEADLESS_INPUT lines; `close` is not added
};

// The environment starts from PATH and HOME only, with TREVOLO_BACKEND=sim and
// TREVOLO_DISPLAY=headless, so nothing of the caller's TREVOLO_* leaks in.
Run RunProgram(const Launch& launch);

// A directory removed with its contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes the file in the directory and returns its path; reads one back.
  std::string file(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

// build/bin/<name>
std::string ProgramPath(const std::string& name);

}  // namespace support
