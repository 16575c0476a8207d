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
  ~Daemon();
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  const std::string& socket() const { return socket_; }
  std::string policy_path() const { return dir_ / "ports.conf"; }
  int pid() const { return pid_; }
  std::string log() const;
  // Waits (a few seconds at most) until the log holds `text`; false if it never did.
  bool await_log(const std::string& text) const;
  void signal(int sig) const;
  // SIGKILL and reap; the socket file stays behind, as after a crash.
  void kill();
  void start();  // again, after kill()
  long rss_kb() const;

 private:
  support::TempDir dir_{"trevolo-broker"};
  std::string socket_;
  std::vector<std::string> extra_;
  int pid_ = -1;
};

// A client speaking the protocol itself, for what the library would never send.
class RawClient {
 public:
  explicit RawClient(const std::string& socket);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool send(const void* data, size_t bytes) const;
  // One reply message into `out` (resized to what came); false on end of connection or after
  // `ms` milliseconds.
  bool receive(std::vector<broker::Record>& out, int ms = 5000) const;

 private:
  int fd_ = -1;
};

broker::Record Access(broker::Op op, uint32_t port, uint8_t width = 1, uint32_t value = 0,
                      uint32_t tag = 0);
