#include "state.h"

namespace trevolo {
namespace {

constexpr const char* texts[] = {
    "OK",
    "Port out of range",
    "Value too wide",
    "Bad port range",
    "No such LPT",
    "Access denied",
    "Need CAP_SYS_RAWIO",
    "Kernel lockdown",
    "Lockdown or kernel policy",
    "No port I/O in kernel",
    "No /dev/port",
    "Not an x86 machine",
    "Bad machine file",
    "Unknown TREVOLO_BACKEND",
    "Port access failed",
    "LPT lookup failed",
    "Ports not enabled",
    "Not in /etc/trevolo/ports.conf",
    "Port broker not running",
    "Port broker stopped answering",
    "Port broker busy",
    "Fast mode needs CAP_SYS_RAWIO",
};

constexpr bool all_fit() {
  for (const char* t : texts)
    if (__builtin_strlen(t) > max_text) return false;
  return true;
}
static_assert(all_fit(), "a state text outgrows a 32-byte buffer");
static_assert(sizeof texts / sizeof texts[0] == static_cast<unsigned>(State::fast_needs_rawio) + 1);

}  // namespace

const char* text(State s) { return texts[static_cast<unsigned>(s)]; }

const char* next_step(State s) {
  switch (s) {
    case State::access_denied:
      return "/dev/port's mode refused it and this kernel has no ioperm: run as root, or join "
             "group kmem (reads, with the capability), or try TREVOLO_BACKEND=sim";
    case State::need_rawio:
      return "run as root, or give the program the capability (setcap cap_sys_rawio+ep "
             "PROGRAM), or try TREVOLO_BACKEND=sim";
    case State::lockdown:
      return "the locked-down kernel refuses port access even to root: boot without lockdown "
             "(or Secure Boot), or try TREVOLO_BACKEND=sim";
    case State::policy:
      return "the process holds CAP_SYS_RAWIO and was still refused: kernel lockdown (mount "
             "securityfs to see it), a seccomp filter or a security module; try "
             "TREVOLO_BACKEND=sim";
    case State::broker_policy:
      return "the port broker's policy grants this user no such access: ask for a line in "
             "/etc/trevolo/ports.conf (see ports.conf(5)), or try TREVOLO_BACKEND=sim";
    case State::broker_down:
    case State::broker_gone:
      return "start the port broker (systemctl start trevolo-portd.socket), or run as root, or "
             "try TREVOLO_BACKEND=sim";
    case State::broker_busy:
      return "the port broker serves as many programs as it may: close one, or try "
             "TREVOLO_BACKEND=sim";
    case State::fast_needs_rawio:
      return "fast mode runs port instructions in the program itself, which the broker cannot "
             "do: run as root or give the program the capability (setcap cap_sys_rawio+ep "
             "PROGRAM); normal mode works through the broker";
    case State::no_portio:
    case State::no_dev_port:
    case State::not_x86:
      return "this kernel or machine offers no port access: try TREVOLO_BACKEND=sim";
    default: return nullptr;
  }
}

}  // namespace trevolo
