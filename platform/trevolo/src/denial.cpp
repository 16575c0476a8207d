#include "denial.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

State denial(int err, const std::string& lockdown_path) {
  switch (err) {
    case EPERM: return lockdown_active(lockdown_path) ? State::lockdown : State::need_rawio;
    case EACCES: return State::access_denied;
    case ENOSYS: return State::no_portio;
    case ENOENT:
    case ENODEV:
    case ENXIO: return State::no_dev_port;
    default: return State::port_failed;
  }
}

}  // namespace trevolo
