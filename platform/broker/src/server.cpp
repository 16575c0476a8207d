#include "server.h"

#include <backend.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace broker {

struct Server::Client {
  int fd = -1;
  Identity who;
  int pid = 0;
  std::string program;
  ClientAudit audit;
  std::vector<char> pending;  // a reply the socket had no room for
  double tokens = 0, lastRefill = 0;
  bool throttled = false, gone = false;
  Audit::Who AsAudited() const { return {who.uid, pid, program}; }
};

namespace {

constexpr uint64_t kListenTag = ~0ull;
constexpr uint64_t kSignalTag = ~0ull - 1;

// The program's name as the kernel keeps it (at most 15 bytes), only for the log: printable
// ASCII, so that no name can forge a line.
std::string ProgramOf(int pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/comm";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "?";
  char buf[32];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  std::string name;
  for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i)
    name.push_back(buf[i] > 0x20 && buf[i] < 0x7f && buf[i] != '=' ? buf[i] : '?');
  return name.empty() ? "?" : name;
}

// The kernel's word on the peer, taken when it connected.
bool PeerIdentity(int fd, Identity& who, int& pid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  who.uid = cred.uid;
  pid = cred.pid;
  who.gids = {cred.gid};
  std::vector<gid_t> groups(64);
  for (int tries = 0; tries < 3; ++tries) {
    len = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
    if (getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &len) == 0) {
      groups.resize(len / sizeof(gid_t));
      who.gids.insert(who.gids.end(), groups.begin(), groups.end());
      return true;
    }
    if (errno != ERANGE || len / sizeof(gid_t) > 65536) return false;
    groups.resize(len / sizeof(gid_t));
  }
  return false;
}

Status FromState(trevolo::State s) {
  return s == trevolo::State::ok ? Status::ok : Status::port_failed;
}

}  // namespace

Server::Server(trevolo::Backend& backend, Audit& audit, const NameLookup& names,
               std::string policyPath, Policy policy, Limits limits)
    : backend_(backend),
      audit_(audit),
      names_(names),
      policy_path_(std::move(policyPath)),
      policy_(std::move(policy)),
      limits_(limits),
      in_(1 + kMaxBatch),
      out_(1 + kMaxBatch),
      run_(kMaxBatch) {}

Server::~Server() {
  for (auto& [fd, c] : clients_) close(fd);
  if (epoll_ >= 0) close(epoll_);
  if (signals_ >= 0) close(signals_);
}

void Server::Watch(Client& c, uint32_t events) {
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = static_cast<uint64_t>(c.fd);
  epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
}

void Server::Accept(int listenFd) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  auto c = std::make_unique<Client>();
  c->fd = fd;
  if (!PeerIdentity(fd, c->who, c->pid)) {
    close(fd);
    return;
  }
  c->program = ProgramOf(c->pid);
  auto held = per_uid_.find(c->who.uid);
  size_t ofUid = held == per_uid_.end() ? 0 : held->second;
  if (clients_.size() >= limits_.clients || ofUid >= limits_.clientsPerUid) {
    Record busy;
    busy.op = Op::notice;
    busy.status = Status::busy;
    send(fd, &busy, sizeof busy, MSG_DONTWAIT | MSG_NOSIGNAL);
    close(fd);
    audit_.Error("refused a client: too many connections (uid=" + std::to_string(c->who.uid) +
                 " pid=" + std::to_string(c->pid) + " program=" + c->program + ")");
    return;
  }
  // Room for a whole batch's reply, whatever the system's default.
  int room = static_cast<int>(2 * kMaxMessage);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  c->tokens = limits_.recordsBurst;
  c->lastRefill = Now();
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = static_cast<uint64_t>(fd);
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
    close(fd);
    return;
  }
  ++per_uid_[c->who.uid];
  clients_[fd] = std::move(c);
}

void Server::Drop(Client& c, const char* why) {
  if (c.gone) return;
  c.gone = true;
  if (why)
    audit_.Error(std::string("dropped uid=") + std::to_string(c.who.uid) +
                 " pid=" + std::to_string(c.pid) + " program=" + c.program + ": " + why);
  audit_.Ended(c.audit, c.AsAudited());
  epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  dropped_.push_back(c.fd);
}

bool Server::Send(Client& c, const void* data, size_t bytes) {
  ssize_t n = send(c.fd, data, bytes, MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n == static_cast<ssize_t>(bytes)) return true;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    // Not read yet: the reply waits, and so do the client's further requests.
    auto p = static_cast<const char*>(data);
    c.pending.assign(p, p + bytes);
    Watch(c, EPOLLOUT);
    return true;
  }
  return false;
}

void Server::Writable(Client& c) {
  ssize_t n = send(c.fd, c.pending.data(), c.pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n != static_cast<ssize_t>(c.pending.size())) return Drop(c, nullptr);
  c.pending.clear();
  c.pending.shrink_to_fit();
  Watch(c, c.throttled ? 0u : static_cast<uint32_t>(EPOLLIN));
}

void Server::Readable(Client& c) {
  ssize_t n = recv(c.fd, in_.data(), kMaxMessage, MSG_DONTWAIT | MSG_TRUNC);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) return Drop(c, nullptr);  // gone, or its connection failed
  Request r = static_cast<size_t>(n) > kMaxMessage ? Request{}
                                                   : Parse(in_.data(), static_cast<size_t>(n));
  if (!r.ok) {
    Record bad;
    bad.op = Op::notice;
    bad.status = Status::bad_request;
    send(c.fd, &bad, sizeof bad, MSG_DONTWAIT | MSG_NOSIGNAL);
    return Drop(c, "a malformed request");
  }
  if (limits_.logRequests)
    audit_.Info("request pid=" + std::to_string(c.pid) + " records=" + std::to_string(r.count));
  Serve(c, r, static_cast<size_t>(n) / sizeof(Record));
  c.tokens -= static_cast<double>(r.count);
  if (!c.gone && c.tokens < 0 && !c.throttled) {
    c.throttled = true;
    throttled_.push_back(&c);
    if (c.pending.empty()) Watch(c, 0);
  }
}

void Server::Serve(Client& c, const Request& r, size_t records) {
  const Record& head = in_[0];
  if (head.op == Op::lpt) {
    trevolo::Reading a = backend_.lpt(head.port);
    Status s = a.state == trevolo::State::ok       ? Status::ok
               : a.state == trevolo::State::no_lpt ? Status::no_lpt
                                                   : Status::lpt_failed;
    out_[0] = Answer(head, s, s == Status::ok ? a.value : 0);
  } else {
    if (r.first) out_[0] = head;  // the batch record, echoed
    for (size_t i = r.first; i < r.first + r.count; ++i) {
      const Record& q = in_[i];
      if (size_t n = ReadRun(c, i, r.first + r.count); n > 1) {
        i += n - 1;
        continue;
      }
      bool write = q.op == Op::write;
      auto width = static_cast<trevolo::Width>(q.width);
      if (!policy_.Allows(c.who, q.port, q.width, write)) {
        audit_.Refusal(c.audit, c.AsAudited(), write, q.port, q.width, q.value);
        out_[i] = Answer(q, Status::refused, write ? 0u : trevolo::ones(width));
      } else if (write) {
        audit_.Write(c.audit, c.AsAudited(), q.port, q.width, q.value);
        out_[i] = Answer(q, FromState(backend_.write(q.port, width, q.value, false)), 0);
      } else {
        trevolo::Reading a = backend_.read(q.port, width, false);
        out_[i] = Answer(q, FromState(a.state),
                         a.state == trevolo::State::ok ? a.value : trevolo::ones(width));
      }
    }
  }
  if (!Send(c, out_.data(), records * sizeof(Record))) Drop(c, nullptr);
}

// A dump's consecutive byte reads, all granted, read in one call of the backend: the records
// from `i` on, answered, and how many (0 or 1: none, answer them one by one).
size_t Server::ReadRun(const Client& c, size_t i, size_t end) {
  size_t n = 0;
  while (i + n < end && n < run_.size()) {
    const Record& q = in_[i + n];
    if (q.op != Op::read || q.width != 1 || q.port != in_[i].port + n ||
        !policy_.Allows(c.who, q.port, 1, false))
      break;
    ++n;
  }
  if (n < 2 ||
      trevolo::failed(backend_.read_run(in_[i].port, static_cast<uint32_t>(n), run_.data())))
    return 0;
  for (size_t k = 0; k < n; ++k) out_[i + k] = Answer(in_[i + k], Status::ok, run_[k]);
  return n;
}

void Server::Refill() {
  double now = Now();
  for (auto it = throttled_.begin(); it != throttled_.end();) {
    Client& c = **it;
    if (c.gone) {
      it = throttled_.erase(it);
      continue;
    }
    c.tokens = std::min(limits_.recordsBurst,
                        c.tokens + (now - c.lastRefill) * limits_.recordsPerSecond);
    c.lastRefill = now;
    if (c.tokens >= 0) {
      c.throttled = false;
      if (c.pending.empty()) Watch(c, EPOLLIN);
      it = throttled_.erase(it);
    } else {
      ++it;
    }
  }
}

void Server::Reload() {
  PolicyLoad load = LoadPolicy(policy_path_, names_);
  if (!load.ok()) {
    audit_.Error("kept the old policy: " + load.error);
    return;
  }
  policy_ = std::move(load.policy);
  audit_.Info("reloaded " + policy_path_ + ": " + std::to_string(policy_.grants.size()) +
              " grants");
}

bool Server::Watching(int listenFd) {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGHUP);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signals_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  if (signals_ < 0 || epoll_ < 0) return false;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kListenTag;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, listenFd, &ev);
  ev.data.u64 = kSignalTag;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, signals_, &ev);
  return true;
}

// False once SIGTERM or SIGINT came.
bool Server::Signalled() {
  signalfd_siginfo si{};
  while (read(signals_, &si, sizeof si) == sizeof si) {
    if (si.ssi_signo != SIGHUP) return false;
    Reload();
  }
  return true;
}

void Server::Reap() {
  for (int fd : dropped_) {
    auto it = clients_.find(fd);
    if (it == clients_.end()) continue;
    if (--per_uid_[it->second->who.uid] == 0) per_uid_.erase(it->second->who.uid);
    clients_.erase(it);
    close(fd);
  }
  dropped_.clear();
}

int Server::Run(int listenFd) {
  if (!Watching(listenFd)) return 1;
  epoll_event events[64];
  for (;;) {
    // Throttled clients are let back as their budget refills.
    int n = epoll_wait(epoll_, events, 64, throttled_.empty() ? -1 : 2);
    if (n < 0 && errno != EINTR) return 1;
    for (int i = 0; i < n; ++i) {
      uint64_t tag = events[i].data.u64;
      if (tag == kListenTag) {
        Accept(listenFd);
        continue;
      }
      if (tag == kSignalTag) {
        if (!Signalled()) return 0;
        continue;
      }
      auto it = clients_.find(static_cast<int>(tag));
      if (it == clients_.end() || it->second->gone) continue;
      Client& c = *it->second;
      uint32_t e = events[i].events;
      if (e & EPOLLOUT) Writable(c);
      else if (e & EPOLLIN) Readable(c);
      else if (e & (EPOLLHUP | EPOLLERR)) Drop(c, nullptr);
    }
    if (!throttled_.empty()) Refill();
    Reap();  // after the turn, so no event of it refers to a freed client
  }
}

}  // namespace broker
