// trevolo-portd started for a test: on the simulated machine, in a temporary directory with its
// own socket and policy, its log lines (syslog(3) with LOG_PERROR) caught from standard error.
#pragma once

#include <broker/protocol.h>

#include <string>
#include <vector>

#include "temp_dir.h"

class Daemon {
 public:
  // Starts it with `policy` as its ports.conf and waits until it answers.
  explicit Daemon(const std::string& policy, std::vector<std::string> extra = {});
  // ownLog: instead of standard error, the daemon's /dev/log is a socket of this test's, in a
  // mount namespace of the daemon's own, so its lines take syslog(3)'s whole way.
  Daemon(const std::string& policy, bool ownLog);
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  const std::string& Socket() const { return socket_; }
  std::string PolicyPath() const { return dir_ / "ports.conf"; }
  int Pid() const { return pid_; }
  std::string Log() const;
  // Waits (a few seconds at most) until the log holds `text`; false if it never did.
  bool AwaitLog(const std::string& text) const;
  void Signal(int sig) const;
  // SIGKILL and reap; the socket file stays behind, as after a crash.
  void Kill();
  void Start();  // again, after kill()
  long RssKb() const;
  // The datagrams the daemon sent to its /dev/log so far, one a line (ownLog only).
  std::string SystemLog();
  // Whether this machine lets a test give a process a mount namespace of its own.
  static bool CanHaveOwnLog();

 private:
  support::TempDir dir_{"trevolo-broker"};
  std::string socket_;
  std::vector<std::string> extra_;
  int pid_ = -1;
  bool own_log_ = false;
  int log_ = -1;  // the /dev/log stand-in
  std::string received_;
};

// A client speaking the protocol itself, for what the library would never send.
class RawClient {
 public:
  explicit RawClient(const std::string& socket);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool Ok() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  bool Send(const void* data, size_t bytes) const;
  // One reply message into `out` (resized to what came); false on end of connection or after
  // `ms` milliseconds.
  bool Receive(std::vector<broker::Record>& out, int ms = 5000) const;

 private:
  int fd_ = -1;
};

broker::Record Access(broker::Op op, uint32_t port, uint8_t width = 1, uint32_t value = 0,
                      uint32_t tag = 0);
