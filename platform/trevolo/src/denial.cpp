#include "denial.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace trevolo {

bool lockdown_selected(std::string_view text) {
  size_t open = text.find('[');
  size_t close = text.find(']', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return false;
  std::string_view mode = text.substr(open + 1, close - open - 1);
  return mode == "integrity" || mode == "confidentiality";
}

bool lockdown_active(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[128];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return n > 0 && lockdown_selected(std::string_view(buf, static_cast<size_t>(n)));
}

bool holds_rawio() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return data[CAP_SYS_RAWIO / 32].effective >> (CAP_SYS_RAWIO % 32) & 1;
}

State denial(int err, const std::string& lockdown_path, bool rawio) {
  switch (err) {
    case EPERM:
      if (lockdown_active(lockdown_path)) return State::lockdown;
      return rawio ? State::policy : State::need_rawio;
    case EACCES: return State::access_denied;
    case ENOSYS: return State::no_portio;
    case ENOENT:
    case ENODEV:
    case ENXIO: return State::no_dev_port;
    default: return State::port_failed;
  }
}

}  // namespace trevolo
