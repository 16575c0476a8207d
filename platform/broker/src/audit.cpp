#include "audit.h"

#include <syslog.h>
#include <time.h>
#include <algorithm>

namespace broker {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool LineBudget::Take(double now) {
  if (last_ != 0) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
  last_ = now;
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

Audit::Audit(bool alsoStderr) {
  openlog("trevolo-portd", LOG_PID | LOG_NDELAY | (alsoStderr ? LOG_PERROR : 0), LOG_DAEMON);
}

bool Audit::Allowed(ClientAudit& a) {
  double now = Now();
  // Both budgets are asked only as far as needed: a client over its own share takes nothing of
  // the shared one.
  if (a.budget.Take(now) && all_.Take(now)) return true;
  ++a.suppressed;
  return false;
}

void Audit::Write(ClientAudit& a, const Who& who, uint32_t port, uint32_t width, uint32_t value) {
  ++a.writes;
  if (!Allowed(a)) return;
  syslog(LOG_NOTICE, "write uid=%u pid=%d program=%s port=0x%x width=%u value=0x%x", who.uid,
         who.pid, who.program.c_str(), port, width, value);
}

void Audit::Refusal(ClientAudit& a, const Who& who, bool write, uint32_t port, uint32_t width,
                    uint32_t value) {
  ++a.refusals;
  if (!Allowed(a)) return;
  if (write)
    syslog(LOG_WARNING, "refused write uid=%u pid=%d program=%s port=0x%x width=%u value=0x%x",
           who.uid, who.pid, who.program.c_str(), port, width, value);
  else
    syslog(LOG_WARNING, "refused read uid=%u pid=%d program=%s port=0x%x width=%u value=-", who.uid,
           who.pid, who.program.c_str(), port, width);
}

void Audit::Ended(const ClientAudit& a, const Who& who) {
  if (!a.suppressed) return;
  syslog(LOG_NOTICE, "ended uid=%u pid=%d program=%s writes=%llu refusals=%llu lines-left-out=%llu",
         who.uid, who.pid, who.program.c_str(), static_cast<unsigned long long>(a.writes),
         static_cast<unsigned long long>(a.refusals),
         static_cast<unsigned long long>(a.suppressed));
}

void Audit::Info(const std::string& line) { syslog(LOG_INFO, "%s", line.c_str()); }
void Audit::Error(const std::string& line) { syslog(LOG_ERR, "%s", line.c_str()); }

}  // namespace broker
