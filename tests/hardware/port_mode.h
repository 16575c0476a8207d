// The ways a test can reach a port through the library: normal mode, or fast mode with some range
// granted by EnablePorts (possibly none, or not the port used: those accesses take the normal
// path).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

struct PortMode {
  const char* name;
  bool fast;
  uint32_t first, last;  // EnablePorts range; first > last: nothing granted

  bool grants() const { return first <= last; }
};

// Puts the library into a mode for the lifetime of the object and restores normal mode after.
class ModeScope {
 public:
  explicit ModeScope(const PortMode& mode);
  ~ModeScope();
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;

  // Empty when entering the mode worked, else what GetLastState said.
  const std::string& error() const { return error_; }

 private:
  PortMode mode_;
  std::string error_;
};

inline std::ostream& operator<<(std::ostream& out, const PortMode& mode) {
  return out << mode.name;
}

// The library's state right after the previous call.
struct State {
  uint32_t failed;
  std::string text;
};
State LastState();
