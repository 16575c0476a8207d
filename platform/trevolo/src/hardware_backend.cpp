#include "hardware_backend.h"

#include "caller.h"
#include "denial.h"
#include "lpt_table.h"
#include "port_io.h"
#include "port_set.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <cerrno>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TREVOLO_X86 1
#endif

namespace trevolo {

HardwareBackend::HardwareBackend(HostPaths paths) : paths_(paths) {
  reader_.flags = O_RDONLY;
  writer_.flags = O_WRONLY;
}

HardwareBackend::~HardwareBackend() {
  for (PortFile* f : {&reader_, &writer_})
    if (int fd = f->fd.load(); fd >= 0) close(fd);
}

// Linux, like the NT family, guards the ports; where a grant cannot work, EnablePorts says why.
Reading HardwareBackend::nt() { return {1, State::ok}; }

State HardwareBackend::refusal(int err) const { return denial(err, paths_.lockdown); }

#ifdef TREVOLO_X86

namespace {

// This thread's grants. The kernel drops a thread's I/O bitmap with the thread; what is left to
// do at its exit is to free the set's bits, and first to close the window the fast path reads
// them through, since a later clean-up of the program's own may still call the library.
__thread PortBits t_grant __attribute__((tls_model("initial-exec")));

pthread_key_t grant_key;
pthread_once_t grant_key_once = PTHREAD_ONCE_INIT;
bool grant_key_made = false;

void end_grant(void*) {
  set_window(nullptr);
  t_grant.release();
}

void make_grant_key() { grant_key_made = pthread_key_create(&grant_key, end_grant) == 0; }

// Room in the set for a new grant, and its clean-up at this thread's exit arranged (again, if
// a clean-up of the program's own grants ports after the first one ran).
bool prepare_grant() {
  if (!t_grant.prepare()) return false;
  pthread_once(&grant_key_once, make_grant_key);
  return grant_key_made && pthread_setspecific(grant_key, &t_grant) == 0;
}

uint32_t direct_in(uint32_t port, Width w) {
  auto p = static_cast<uint16_t>(port);
  switch (w) {
    case Width::byte: return io::inb(p);
    case Width::word: return io::inw(p);
    default: return io::inl(p);
  }
}

void direct_out(uint32_t port, Width w, uint32_t v) {
  auto p = static_cast<uint16_t>(port);
  switch (w) {
    case Width::byte: return io::outb(p, static_cast<uint8_t>(v));
    case Width::word: return io::outw(p, static_cast<uint16_t>(v));
    default: return io::outl(p, v);
  }
}

// Revokes a one-access grant without touching the ports EnablePorts granted this thread.
void release(uint32_t port, uint32_t n) {
  const PortBits& held = t_grant;
  uint32_t end = port + n;
  for (uint32_t p = port; p < end;) {
    if (held.covers(p)) {
      ++p;
      continue;
    }
    uint32_t run = p;
    while (run < end && !held.covers(run)) ++run;
    ioperm(p, run - p, 0);
    p = run;
  }
}

// Refusals that only another process (or another kernel) could see differently.
bool lasting(int err) {
  return err == EACCES || err == EPERM || err == ENOENT || err == ENODEV || err == ENXIO;
}

}  // namespace

int HardwareBackend::port_file(PortFile& f, int& err) {
  int fd = f.fd.load(std::memory_order_acquire);
  if (fd >= 0) return fd;
  if ((err = f.refused.load(std::memory_order_relaxed)) != 0) return -1;
  fd = open(paths_.port, f.flags | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    if (lasting(err)) f.refused.store(err, std::memory_order_relaxed);
    return -1;
  }
  int none = -1;
  if (!f.fd.compare_exchange_strong(none, fd, std::memory_order_acq_rel)) {
    close(fd);  // another thread opened it first
    return none;
  }
  return fd;
}

// Without /dev/port a grant for the one access still works for a holder of CAP_SYS_RAWIO; a
// kernel without ioperm leaves /dev/port's own refusal as the reason.
Reading HardwareBackend::read_byte(uint32_t port) {
  int err = 0;
  int fd = port_file(reader_, err);
  if (fd < 0) {
    Reading r = read_granted(port, Width::byte);
    if (r.state == State::no_portio) r.state = refusal(err);
    return r;
  }
  uint8_t b = 0;
  ssize_t n = pread(fd, &b, 1, static_cast<off_t>(port));
  if (n != 1) return {0xFF, n < 0 ? refusal(errno) : State::port_failed};
  return {b, State::ok};
}

State HardwareBackend::write_byte(uint32_t port, uint8_t v) {
  int err = 0;
  int fd = port_file(writer_, err);
  if (fd < 0) {
    State s = write_granted(port, Width::byte, v);
    return s == State::no_portio ? refusal(err) : s;
  }
  ssize_t n = pwrite(fd, &v, 1, static_cast<off_t>(port));
  if (n != 1) return n < 0 ? refusal(errno) : State::port_failed;
  return State::ok;
}

Reading HardwareBackend::read_granted(uint32_t port, Width w) {
  uint32_t n = bytes(w);
  if (t_grant.covers(port, n)) return {direct_in(port, w), State::ok};
  if (ioperm(port, n, 1) != 0) return {ones(w), refusal(errno)};
  uint32_t v = direct_in(port, w);
  release(port, n);
  return {v, State::ok};
}

State HardwareBackend::write_granted(uint32_t port, Width w, uint32_t v) {
  uint32_t n = bytes(w);
  if (t_grant.covers(port, n)) {
    direct_out(port, w, v);
    return State::ok;
  }
  if (ioperm(port, n, 1) != 0) return refusal(errno);
  direct_out(port, w, v);
  release(port, n);
  return State::ok;
}

// One pread of /dev/port reads the run, byte by byte in the kernel, as the reads one by one
// would.
State HardwareBackend::read_run(uint32_t first, uint32_t n, uint8_t* out) {
  int err = 0;
  int fd = port_file(reader_, err);
  if (fd < 0) return Backend::read_run(first, n, out);
  ssize_t got = pread(fd, out, n, static_cast<off_t>(first));
  if (got != static_cast<ssize_t>(n)) return got < 0 ? refusal(errno) : State::port_failed;
  return State::ok;
}

Reading HardwareBackend::read(uint32_t port, Width w, bool fast) {
  if (fast && t_grant.covers(port, bytes(w))) [[likely]]
    return {direct_in(port, w), State::ok};
  return w == Width::byte ? read_byte(port) : read_granted(port, w);
}

State HardwareBackend::write(uint32_t port, Width w, uint32_t value, bool fast) {
  if (fast && t_grant.covers(port, bytes(w))) {
    direct_out(port, w, value);
    return State::ok;
  }
  return w == Width::byte ? write_byte(port, static_cast<uint8_t>(value))
                          : write_granted(port, w, value);
}

State HardwareBackend::enable(uint32_t first, uint32_t last) {
  if (!prepare_grant()) return State::port_failed;
  if (ioperm(first, last - first + 1, 1) != 0) return refusal(errno);
  t_grant.add(first, last);
  return State::ok;
}

// A kernel without ioperm has granted nothing, so there is nothing to close.
State HardwareBackend::disable(uint32_t first, uint32_t last) {
  // Forget first: even if the revoke failed, the set must never exceed the kernel's grant.
  t_grant.remove(first, last);
  if (ioperm(first, last - first + 1, 0) != 0 && errno != ENOSYS) return refusal(errno);
  return State::ok;
}

Reading HardwareBackend::lpt(uint32_t n) {
  LptAnswer a = look_up_lpt(paths_, n);
  return {a.base, a.state};
}

const uint64_t* HardwareBackend::direct() const { return t_grant.bits(); }

#else  // not x86: there are no I/O ports to reach

int HardwareBackend::port_file(PortFile&, int& err) {
  err = ENODEV;
  return -1;
}
Reading HardwareBackend::read_byte(uint32_t) { return {0xFF, State::not_x86}; }
State HardwareBackend::write_byte(uint32_t, uint8_t) { return State::not_x86; }
Reading HardwareBackend::read_granted(uint32_t, Width w) { return {ones(w), State::not_x86}; }
State HardwareBackend::write_granted(uint32_t, Width, uint32_t) { return State::not_x86; }
Reading HardwareBackend::read(uint32_t, Width w, bool) { return {ones(w), State::not_x86}; }
State HardwareBackend::read_run(uint32_t, uint32_t, uint8_t*) { return State::not_x86; }
State HardwareBackend::write(uint32_t, Width, uint32_t, bool) { return State::not_x86; }
State HardwareBackend::enable(uint32_t, uint32_t) { return State::not_x86; }
State HardwareBackend::disable(uint32_t, uint32_t) { return State::ok; }  // nothing was granted
Reading HardwareBackend::lpt(uint32_t) { return {0, State::not_x86}; }
const uint64_t* HardwareBackend::direct() const { return nullptr; }

#endif

}  // namespace trevolo
