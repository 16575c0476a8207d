#include "broker_backend.h"

#include "hold.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace trevolo {
namespace {

using broker::Op;
using broker::Record;
using broker::Status;

State from_status(Status s) {
  switch (s) {
    case Status::ok: return State::ok;
    case Status::refused: return State::broker_policy;
    case Status::no_lpt: return State::no_lpt;
    case Status::lpt_failed: return State::lpt_failed;
    case Status::busy: return State::broker_busy;
    default: return State::port_failed;
  }
}

// A notice in place of the reply says why the broker hangs up.
State notice(ssize_t n, const void* in) {
  if (n < static_cast<ssize_t>(sizeof(Record))) return State::broker_gone;
  const auto* r = static_cast<const Record*>(in);
  return r->op == Op::notice && r->status == Status::busy ? State::broker_busy : State::broker_gone;
}

// A reply that does not answer what was asked means the connection can no longer be trusted.
bool answers(const Record& asked, const Record& got) {
  return got.magic == broker::kMagic && got.version == broker::kVersion && got.op == asked.op &&
         got.tag == asked.tag && got.port == asked.port && got.width == asked.width;
}

}  // namespace

BrokerBackend::BrokerBackend(Text socket_path, int deadline_ms)
    : path_(static_cast<Text&&>(socket_path)), deadline_ms_(deadline_ms) {}

BrokerBackend::~BrokerBackend() { hang_up(); }

void BrokerBackend::hang_up() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

State BrokerBackend::connected() {
  if (fd_ >= 0 && pid_ == getpid()) return State::ok;
  if (fd_ >= 0) hang_up();  // the parent's connection: its replies are not ours
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path_.size() >= sizeof addr.sun_path) return State::broker_down;
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return State::port_failed;
  // The deadline of every send and reply, kept by the kernel: no poll beside each call.
  timeval limit{deadline_ms_ / 1000, deadline_ms_ % 1000 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  int room = static_cast<int>(2 * broker::kMaxMessage);  // a whole batch, whatever the default
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return had_ ? State::broker_gone : State::broker_down;
  }
  fd_ = fd;
  pid_ = getpid();
  had_ = true;
  return State::ok;
}

// The kernel may report the reset of a connection the broker closed before the last record
// the broker sent on it; that record is still there to read.
State BrokerBackend::last_word(void* in, size_t in_bytes) {
  ssize_t n = -1;
  for (int i = 0; i < 2 && n < 0; ++i) n = recv(fd_, in, in_bytes, MSG_DONTWAIT);
  return notice(n, in);
}

State BrokerBackend::round_trip(const void* out, size_t out_bytes, void* in, size_t in_bytes) {
  State s = connected();
  if (failed(s)) return s;
  State why = State::ok;
  for (;;) {
    ssize_t n = send(fd_, out, out_bytes, MSG_NOSIGNAL);
    if (n == static_cast<ssize_t>(out_bytes)) break;
    if (n < 0 && errno == EINTR) continue;
    why = last_word(in, in_bytes);  // a broker that hung up at once may have said why
    hang_up();
    return why;
  }
  for (;;) {
    ssize_t n = recv(fd_, in, in_bytes, 0);
    if (n < 0 && errno == EINTR) continue;  // a signal: the wait starts again
    if (n == static_cast<ssize_t>(in_bytes) && static_cast<const Record*>(in)->op != Op::notice)
      return State::ok;
    why = n < 0 && errno == ECONNRESET ? last_word(in, in_bytes) : notice(n, in);
    hang_up();
    return why;
  }
}

State BrokerBackend::ask(Record& r) {
  Hold hold(lock_);
  r.tag = ++tag_;
  Record reply;
  State s = round_trip(&r, sizeof r, &reply, sizeof reply);
  if (failed(s)) return s;
  if (!answers(r, reply)) {
    hang_up();
    return State::broker_gone;
  }
  r.status = reply.status;
  r.value = reply.value;
  return from_status(reply.status);
}

State BrokerBackend::exchange(Record* accesses, size_t n) {
  if (n == 0 || n > broker::kMaxBatch) return State::bad_range;
  Hold hold(lock_);
  auto* out = static_cast<Record*>(std::malloc((n + 1) * sizeof(Record)));
  auto* in = static_cast<Record*>(std::malloc((n + 1) * sizeof(Record)));
  if (!out || !in) std::abort();
  Record head;
  head.op = Op::batch;
  head.count = static_cast<uint16_t>(n);
  head.tag = ++tag_;
  out[0] = head;
  for (size_t i = 0; i < n; ++i) {
    out[i + 1] = accesses[i];
    out[i + 1].tag = ++tag_;
  }
  State s = round_trip(out, (n + 1) * sizeof(Record), in, (n + 1) * sizeof(Record));
  for (size_t i = 0; !failed(s) && i <= n; ++i)
    if (!answers(out[i], in[i])) {
      hang_up();
      s = State::broker_gone;
    }
  for (size_t i = 0; !failed(s) && i < n; ++i) {
    accesses[i].status = in[i + 1].status;
    accesses[i].value = in[i + 1].value;
  }
  std::free(out);
  std::free(in);
  return s;
}

Reading BrokerBackend::read(uint32_t port, Width w, bool) {
  Record r;
  r.op = Op::read;
  r.width = static_cast<uint8_t>(bytes(w));
  r.port = port;
  State s = ask(r);
  return {failed(s) ? ones(w) : r.value, s};
}

State BrokerBackend::write(uint32_t port, Width w, uint32_t value, bool) {
  Record r;
  r.op = Op::write;
  r.width = static_cast<uint8_t>(bytes(w));
  r.port = port;
  r.value = value;
  return ask(r);
}

bool BrokerBackend::read_ports(uint32_t first, uint32_t n, Width w, Reading* out) {
  if (n == 0 || n > broker::kMaxBatch) return false;
  auto* run = static_cast<Record*>(std::malloc(n * sizeof(Record)));
  if (!run) return false;
  for (uint32_t i = 0; i < n; ++i) {
    run[i] = Record{};
    run[i].op = Op::read;
    run[i].width = static_cast<uint8_t>(bytes(w));
    run[i].port = first + i * bytes(w);
  }
  // A failed exchange fails every read of it, as it would have failed each one asked alone.
  State s = exchange(run, n);
  for (uint32_t i = 0; i < n; ++i) {
    State one = failed(s) ? s : from_status(run[i].status);
    out[i] = {failed(one) ? ones(w) : run[i].value, one};
  }
  std::free(run);
  return true;
}

State BrokerBackend::enable(uint32_t, uint32_t) { return State::fast_needs_rawio; }

// Nothing was ever granted through the broker, so there is nothing to take back.
State BrokerBackend::disable(uint32_t, uint32_t) { return State::ok; }

// The broker answers the table from the machine's own, so every user sees the same list.
Reading BrokerBackend::lpt(uint32_t n) {
  Record r;
  r.op = Op::lpt;
  r.port = n;
  State s = ask(r);
  return {failed(s) ? 0 : r.value, s};
}

Reading BrokerBackend::nt() { return {1, State::ok}; }

}  // namespace trevolo
