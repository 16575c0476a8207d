// The call trace: one line per call appended to a file, each line with a single write(2) so
// that several processes sharing the file never interleave within a line.
#pragma once

namespace trevolo {

class Trace {
 public:
  Trace() = default;
  explicit Trace(const char* path);  // empty path: no trace
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();

  bool on() const { return fd_ >= 0 && !broken_; }
  // printf-style; the newline is added here.
  void line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

 private:
  int fd_ = -1;
  char* path_ = nullptr;  // for the one report of a write that failed
  bool pipe_ = false;     // a FIFO, whose reader may go
  mutable bool broken_ = false;
};

}  // namespace trevolo
