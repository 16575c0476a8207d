// The port policy (ports.conf(5)): which user or group may read or write which ports. Nothing
// is allowed unless a line says so.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace broker {

// Who a client is, as the kernel told us at connect time: never what the client says.
struct Identity {
  uint32_t uid = 0;
  std::vector<uint32_t> gids;  // the primary group and the supplementary ones
};

struct Grant {
  bool group = false;  // id names a group rather than a user
  uint32_t id = 0;
  bool read = false, write = false;
  uint32_t first = 0, last = 0;
};

class Policy {
 public:
  // Every byte of the access must fall in ranges that grant it.
  bool Allows(const Identity& who, uint32_t port, uint32_t width, bool write) const;
  bool Names(const Identity& who) const;  // some line grants this client something
  std::vector<Grant> grants;

 private:
  bool Covers(const Identity& who, uint32_t port, bool write) const;
};

// Turns a user or group name into its id; the daemon asks the system's databases.
struct NameLookup {
  std::function<std::optional<uint32_t>(const std::string&)> user, group;
  static NameLookup System();
};

struct PolicyLoad {
  Policy policy;
  std::string error;  // "FILE:LINE: reason", empty when the whole file is good
  bool ok() const { return error.empty(); }
};

PolicyLoad ParsePolicy(std::string_view text, const std::string& file, const NameLookup& names);

// The file must be a regular file that only its owner (root, or the daemon's own user) can
// change: a policy others may edit would hand them every port.
PolicyLoad LoadPolicy(const std::string& path, const NameLookup& names);

}  // namespace broker
