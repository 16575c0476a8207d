// The record of who touched which port: every write and every refusal goes to the system log
// (syslog(3), which journald and syslogd take), rate-limited so that a loop cannot flood it.
#pragma once

#include <cstdint>
#include <string>

namespace broker {

// A token bucket: `burst` lines at once, then `per_second`.
class LineBudget {
 public:
  LineBudget(double burst, double per_second) : tokens_(burst), burst_(burst), rate_(per_second) {}
  bool Take(double now);

 private:
  double tokens_, burst_, rate_;
  double last_ = 0;
};

// One client's share of the log, and what it was denied.
struct ClientAudit {
  LineBudget budget{64, 16};
  uint64_t writes = 0, refusals = 0, suppressed = 0;
};

class Audit {
 public:
  // alsoStderr: the lines go to standard error as well (LOG_PERROR), for tests and for a
  // daemon run by hand.
  explicit Audit(bool alsoStderr);

  struct Who {
    uint32_t uid;
    int pid;
    const std::string& program;
  };
  void Write(ClientAudit& a, const Who& who, uint32_t port, uint32_t width, uint32_t value);
  void Refusal(ClientAudit& a, const Who& who, bool write, uint32_t port, uint32_t width,
               uint32_t value);
  // The client's totals, when it goes, if any of its lines were left out.
  void Ended(const ClientAudit& a, const Who& who);
  void Info(const std::string& line);
  void Error(const std::string& line);

 private:
  bool Allowed(ClientAudit& a);
  LineBudget all_{256, 64};  // every client's lines together
};

double Now();

}  // namespace broker
