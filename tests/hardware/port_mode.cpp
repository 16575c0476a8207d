#include "port_mode.h"

#include "trevolo.h"

ModeScope::ModeScope(const PortMode& mode) : mode_(mode) {
  SetZorvane(mode.fast ? 1 : 0);
  if (!mode.grants()) return;
  EnablePorts(mode.first, mode.last);
  State state = LastState();
  if (state.failed) error_ = "EnablePorts failed: " + state.text;
}

ModeScope::~ModeScope() {
  if (mode_.grants()) DisablePorts(mode_.first, mode_.last);
  SetZorvane(0);
}

State LastState() {
  char text[256] = "";
  uint32_t failed = GetLastState(text);
  return {failed, text};
}
