// The failures of a command of many accesses, told once per state text at the end rather than
// once per access: "in 0x2f8: Port access failed (8 of 16 accesses)".
#pragma once

#include <string>
#include <vector>

#include "access.h"

class FailureTally {
 public:
  void Count(const Access& a);
  bool Any() const { return !failures_.empty(); }
  void Print() const;  // on standard error

 private:
  struct Failure {
    Access first;
    unsigned count = 0;
  };
  std::vector<Failure> failures_;
  unsigned accesses_ = 0;
};
