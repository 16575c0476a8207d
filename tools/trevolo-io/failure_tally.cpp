#include "failure_tally.h"

#include "output.h"

void FailureTally::Count(const Access& a) {
  ++accesses_;
  if (!a.failed) return;
  for (Failure& f : failures_)
    if (f.first.text == a.text) {
      ++f.count;
      return;
    }
  failures_.push_back({a, 1});
}

void FailureTally::Print() const {
  for (const Failure& f : failures_) {
    std::string line = std::string(AccessName(f.first.kind, f.first.width)) + " " +
                       Hex(f.first.port) + ": " + f.first.text;
    if (accesses_ > 1)
      line += " (" + std::to_string(f.count) + " of " + std::to_string(accesses_) + " accesses)";
    PrintError(line);
  }
}
