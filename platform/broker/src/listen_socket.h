// The socket clients connect to: handed over by systemd (socket activation, the sd_listen_fds
// protocol: LISTEN_PID, LISTEN_FDS, the first at descriptor 3), or made here when the daemon
// is started by hand.
#pragma once

#include <string>

namespace broker {

struct ListenSocket {
  int fd = -1;
  bool made = false;  // bound here: removed again at exit
  std::string error;  // why there is none
};

ListenSocket TakeListenSocket(const std::string& path);

}  // namespace broker
