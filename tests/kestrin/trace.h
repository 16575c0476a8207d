// The library's trace of this test process: TREVOLO_TRACE is set before the first library call
// (the test program's main), and each test reads what its own actions appended.
#pragma once

#include <string>
#include <vector>

#include "run_program.h"

namespace support {

class TraceReader {
 public:
  TraceReader() : path_(Path()), start_(ReadFile(path_).size()) {}
  // The lines appended since this reader was made.
  std::vector<std::string> Since() const { return Lines(ReadFile(path_).substr(start_)); }

  static std::string& Path() {
    static std::string path;
    return path;
  }

 private:
  std::string path_;
  size_t start_;
};

}  // namespace support
