// A program run on a pseudo-terminal of its own, as from a shell: what it wrote, how it ended and
// what it left the terminal in.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ptyrun {

struct Ended {
  int status = -1;  // exit code, or 128 + signal; -1 when it had to be killed
  std::string out;  // everything it wrote to the terminal
  termios modes{};  // the terminal's modes after it ended
};

class PtyRun {
 public:
  // Starts `program` with the terminal in `modes` (sane cooked modes when empty) and the
  // environment `env` added to a small clean one (an empty value takes a variable out).
  PtyRun(const std::string& program, const std::map<std::string, std::string>& env,
         std::optional<termios> modes = std::nullopt)
      : PtyRun(program, {}, env, modes) {}
  PtyRun(const std::string& program, const std::vector<std::string>& args,
         const std::map<std::string, std::string>& env,
         std::optional<termios> modes = std::nullopt);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  pid_t Pid() const { return pid_; }
  // Reads what it writes until `text` has appeared (true) or `ms` have passed; with `from`, only
  // what it wrote after the first `from` bytes counts.
  bool WaitFor(const std::string& text, int ms, size_t from = 0);
  // Types `bytes` on the terminal.
  void Send(const std::string& bytes);
  // The terminal's own end, as the program has it (to stop its output, as a terminal can).
  std::string TerminalName() const;
  // Reads what it writes until it ends (killed after `ms`), then the terminal's modes.
  Ended Wait(int ms);
  // Gives the terminal a new size, as a window resized: the program is sent SIGWINCH.
  void Resize(int cols, int rows);
  // Closes the terminal's other end, as a terminal emulator that goes away.
  void HangUp();
  const std::string& Out() const { return out_; }

 private:
  void ReadSome(int ms);
  pid_t pid_ = -1;
  int master_ = -1;
  std::string out_;
};

// Sane cooked modes, as a shell's terminal has them.
termios SaneModes();
bool Cooked(const termios& modes);  // line mode with echo and signals
// What the last of `on` or `off` in `out` was: true when `on` came last.
bool LeftOn(const std::string& out, const std::string& on, const std::string& off);

}  // namespace ptyrun
