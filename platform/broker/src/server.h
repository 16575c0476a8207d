// The daemon's one loop: accepts clients, reads their requests, answers them through the
// policy and the backend, and drops a client that breaks the protocol without disturbing the
// others. Single-threaded: each client's request is answered before its next one is read, and
// every ready client gets one message a turn.
#pragma once

#include "audit.h"
#include "policy.h"

#include <broker/protocol.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace trevolo {
class Backend;
}

namespace broker {

struct Limits {
  size_t clients = 128;           // connections at once
  size_t clientsPerUid = 64;      // so that one user cannot take every place
  double recordsPerSecond = 1e6;  // a client's accesses: about what an ISA bus manages
  double recordsBurst = 2.0 * kMaxBatch;
  bool logRequests = false;  // a line per request message: how many round trips a tool makes
};

class Server {
 public:
  Server(trevolo::Backend& backend, Audit& audit, const NameLookup& names, std::string policyPath,
         Policy policy, Limits limits);
  ~Server();
  // Serves until SIGTERM or SIGINT; SIGHUP reloads the policy. Returns the exit status.
  int Run(int listenFd);

 private:
  struct Client;
  void Accept(int listenFd);
  void Readable(Client& c);
  void Writable(Client& c);
  void Serve(Client& c, const Request& r, size_t records);
  size_t ReadRun(const Client& c, size_t i, size_t end);
  bool Send(Client& c, const void* data, size_t bytes);
  void Drop(Client& c, const char* why);
  void Reload();
  bool Watching(int listenFd);
  bool Signalled();
  void Reap();
  void Refill();
  void Watch(Client& c, uint32_t events);

  trevolo::Backend& backend_;
  Audit& audit_;
  const NameLookup& names_;
  std::string policy_path_;
  Policy policy_;
  Limits limits_;
  int epoll_ = -1;
  int signals_ = -1;
  std::unordered_map<int, std::unique_ptr<Client>> clients_;
  std::unordered_map<uint32_t, size_t> per_uid_;
  std::vector<Client*> throttled_;
  std::vector<int> dropped_;  // closed after the turn, so no event refers to a freed client
  // One message in and one out at a time: the loop is single-threaded.
  std::vector<Record> in_, out_;
  std::vector<uint8_t> run_;
};

}  // namespace broker
