// One call of the library and its outcome, as GetLastState tells it right after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "width.h"

struct Access {
  enum class Kind { In, Out } kind = Kind::In;
  uint32_t port = 0;
  Width width = Width::Byte;
  uint32_t value = 0;  // read, or written
  bool failed = false;
  std::string text;  // the library's state text
};

// The caller has checked the port (and the value) against limits.h.
Access Read(uint32_t port, Width w);
Access Write(uint32_t port, Width w, uint32_t value);
// The reads of `count` ports of width w from `first` on, each w after the one before, in one
// call of the library (trevolo_read_ports): through the broker one round trip, not one a port.
std::vector<Access> ReadRun(uint32_t first, uint32_t count, Width w);

// in, inw, inl, out, outw, outl: how the access is named in messages.
const char* AccessName(Access::Kind kind, Width w);
