#include "access.h"

#include <trevolo.h>
#include <trevolo_backend.h>

namespace {

void TakeState(Access& a) {
  char text[32];
  a.failed = GetLastState(text) != 0;
  a.text = text;
}

}  // namespace

Access Read(uint32_t port, Width w) {
  Access a{Access::Kind::In, port, w};
  switch (w) {
    case Width::Byte: a.value = Inport(port); break;
    case Width::Word: a.value = InportW(port); break;
    case Width::DoubleWord: a.value = InportD(port); break;
  }
  TakeState(a);
  return a;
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
  Access a{Access::Kind::Out, port, w, value};
  switch (w) {
    case Width::Byte: Outport(port, value); break;
    case Width::Word: OutportW(port, value); break;
    case Width::DoubleWord: OutportD(port, value); break;
  }
  TakeState(a);
  return a;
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
