#include "hardware_backend.h"

#include "denial.h"
#include "grant.h"
#include "lpt_table.h"
#include "port_io.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TREVOLO_X86 1
#endif

namespace trevolo {

HardwareBackend::HardwareBackend(HostPaths paths) : paths_(std::move(paths)) {}

HardwareBackend::~HardwareBackend() {
  if (int fd = fd_.load(); fd >= 0) close(fd);
}

// Linux, like the NT family, guards the ports; where a grant cannot work, EnablePorts says why.
Reading HardwareBackend::nt() { return {1, State::ok}; }

#ifdef TREVOLO_X86

namespace {

// Initial-exec: the fast path must not pay for a TLS look-up call.
thread_local Grant t_grant __attribute__((tls_model("initial-exec")));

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
  const Grant& g = t_grant;
  uint32_t end = port + n;
  if (g.count == 0 || end <= g.first || port >= g.end()) {
    ioperm(port, n, 0);
    return;
  }
  if (port < g.first) ioperm(port, g.first - port, 0);
  if (end > g.end()) ioperm(g.end(), end - g.end(), 0);
}

}  // namespace

int HardwareBackend::port_file(State& why) {
  int fd = fd_.load(std::memory_order_acquire);
  if (fd >= 0) return fd;
  fd = open(paths_.port.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    why = denial(errno, paths_.lockdown);
    return -1;
  }
  int none = -1;
  if (!fd_.compare_exchange_strong(none, fd, std::memory_order_acq_rel)) {
    close(fd);  // another thread opened it first
    return none;
  }
  return fd;
}

Reading HardwareBackend::read_byte(uint32_t port) {
  State why = State::ok;
  int fd = port_file(why);
  if (fd < 0) return {0xFF, why};
  uint8_t b = 0;
  ssize_t n = pread(fd, &b, 1, static_cast<off_t>(port));
  if (n != 1) return {0xFF, n < 0 ? denial(errno, paths_.lockdown) : State::port_failed};
  return {b, State::ok};
}

State HardwareBackend::write_byte(uint32_t port, uint8_t v) {
  State why = State::ok;
  int fd = port_file(why);
  if (fd < 0) return why;
  ssize_t n = pwrite(fd, &v, 1, static_cast<off_t>(port));
  if (n != 1) return n < 0 ? denial(errno, paths_.lockdown) : State::port_failed;
  return State::ok;
}

Reading HardwareBackend::read_wide(uint32_t port, Width w) {
  uint32_t n = bytes(w);
  if (t_grant.covers(port, n)) return {direct_in(port, w), State::ok};
  if (ioperm(port, n, 1) != 0) return {ones(w), denial(errno, paths_.lockdown)};
  uint32_t v = direct_in(port, w);
  release(port, n);
  return {v, State::ok};
}

State HardwareBackend::write_wide(uint32_t port, Width w, uint32_t v) {
  uint32_t n = bytes(w);
  if (t_grant.covers(port, n)) {
    direct_out(port, w, v);
    return State::ok;
  }
  if (ioperm(port, n, 1) != 0) return denial(errno, paths_.lockdown);
  direct_out(port, w, v);
  release(port, n);
  return State::ok;
}

Reading HardwareBackend::read(uint32_t port, Width w, bool fast) {
  if (fast && t_grant.covers(port, bytes(w))) [[likely]]
    return {direct_in(port, w), State::ok};
  return w == Width::byte ? read_byte(port) : read_wide(port, w);
}

State HardwareBackend::write(uint32_t port, Width w, uint32_t value, bool fast) {
  if (fast && t_grant.covers(port, bytes(w))) {
    direct_out(port, w, value);
    return State::ok;
  }
  return w == Width::byte ? write_byte(port, static_cast<uint8_t>(value))
                          : write_wide(port, w, value);
}

State HardwareBackend::enable(uint32_t first, uint32_t last) {
  if (ioperm(first, last - first + 1, 1) != 0) return denial(errno, paths_.lockdown);
  t_grant.add(first, last);
  return State::ok;
}

State HardwareBackend::disable(uint32_t first, uint32_t last) {
  // Forget first: even if the revoke failed, the record must never exceed the kernel's grant.
  t_grant.remove(first, last);
  if (ioperm(first, last - first + 1, 0) != 0) return denial(errno, paths_.lockdown);
  return State::ok;
}

Reading HardwareBackend::lpt(uint32_t n) {
  LptAnswer a = look_up_lpt(paths_, n);
  return {a.base, a.state};
}

Grant HardwareBackend::direct() const { return t_grant; }

#else  // not x86: there are no I/O ports to reach

int HardwareBackend::port_file(State& why) {
  why = State::not_x86;
  return -1;
}
Reading HardwareBackend::read_byte(uint32_t) { return {0xFF, State::not_x86}; }
State HardwareBackend::write_byte(uint32_t, uint8_t) { return State::not_x86; }
Reading HardwareBackend::read_wide(uint32_t, Width w) { return {ones(w), State::not_x86}; }
State HardwareBackend::write_wide(uint32_t, Width, uint32_t) { return State::not_x86; }
Reading HardwareBackend::read(uint32_t, Width w, bool) { return {ones(w), State::not_x86}; }
State HardwareBackend::write(uint32_t, Width, uint32_t, bool) { return State::not_x86; }
State HardwareBackend::enable(uint32_t, uint32_t) { return State::not_x86; }
State HardwareBackend::disable(uint32_t, uint32_t) { return State::not_x86; }
Reading HardwareBackend::lpt(uint32_t) { return {0, State::not_x86}; }
Grant HardwareBackend::direct() const { return {}; }

#endif

}  // namespace trevolo
