// The modes every port test runs in. The fast rows without a grant on the port used must read
// exactly as normal mode does: the library falls back to the normal path for them.
#pragma once

#include "port_mode.h"

inline constexpr PortMode kNormal{"normal", false, 1, 0};

// ports: the range the test uses, so one row can grant exactly that.
inline auto ModesFor(uint32_t first, uint32_t last) {
  return testing::Values(kNormal, PortMode{"fast_granted", true, first, last},
                         PortMode{"fast_first_port_only", true, first, first},
                         PortMode{"fast_other_port_granted", true, 0x80, 0x80},
                         PortMode{"fast_nothing_granted", true, 1, 0});
}

inline std::string ModeName(const testing::TestParamInfo<PortMode>& info) {
  return info.param.name;
}
