#include "access.h"

#include <trevolo.h>
#include <trevolo_backend.h>

namespace {

// The access with the state GetLastState tells, its text made in place (an assignment runs more
// code, new to a one-shot command).
Access Taken(Access::Kind kind, uint32_t port, Width w, uint32_t value) {
  char text[32];
  bool failed = GetLastState(text) != 0;
  return {kind, port, w, value, failed, text};
}

}  // namespace

Access Read(uint32_t port, Width w) {
  uint32_t value = 0;
  switch (w) {
    case Width::Byte: value = Inport(port); break;
    case Width::Word: value = InportW(port); break;
    case Width::DoubleWord: value = InportD(port); break;
  }
  return Taken(Access::Kind::In, port, w, value);
}

std::vector<Access> ReadRun(uint32_t first, uint32_t count, Width w) {
  std::vector<uint32_t> values(count);
  std::vector<char[32]> texts(count);
  trevolo_read_ports(first, count, Bytes(w), values.data(), texts.data());
  std::vector<Access> run;
  run.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Access a{Access::Kind::In, first + i * Bytes(w), w, values[i]};
    a.text = texts[i];
    a.failed = a.text != "OK";
    run.push_back(std::move(a));
  }
  return run;
}

Access Write(uint32_t port, Width w, uint32_t value) {
  switch (w) {
    case Width::Byte: Outport(port, value); break;
    case Width::Word: OutportW(port, value); break;
    case Width::DoubleWord: OutportD(port, value); break;
  }
  return Taken(Access::Kind::Out, port, w, value);
}

const char* AccessName(Access::Kind kind, Width w) {
  bool in = kind == Access::Kind::In;
  switch (w) {
    case Width::Byte: return in ? "in" : "out";
    case Width::Word: return in ? "inw" : "outw";
    case Width::DoubleWord: break;
  }
  return in ? "inl" : "outl";
}
