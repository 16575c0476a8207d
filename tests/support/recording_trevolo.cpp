#include "recording_trevolo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <trevolo.h>

namespace recording {
namespace {
Behaviour behaviour;
std::vector<std::string> calls;
bool lastFailed = false;

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

void Log(const std::string& name, std::initializer_list<uint32_t> args) {
  std::string line = name + "(";
  bool first = true;
  for (uint32_t a : args) {
    if (!first) line += ", ";
    line += Hex(a);
    first = false;
  }
  calls.push_back(line + ")");
}

uint32_t Read(const char* name, uint32_t port) {
  Log(name, {port});
  lastFailed = behaviour.readFails;
  return behaviour.readValue;
}

void Write(const char* name, uint32_t port, uint32_t value) {
  Log(name, {port, value});
  lastFailed = false;
}
}  // namespace

Behaviour& Script() { return behaviour; }
const std::vector<std::string>& Calls() { return calls; }
void Reset() {
  behaviour = Behaviour{};
  calls.clear();
  lastFailed = false;
}
void Note(const std::string& line) { calls.push_back(line); }
int Count(const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace recording

using namespace recording;

extern "C" {
uint32_t Inport(uint32_t port) { return Read("Inport", port); }
uint32_t InportW(uint32_t port) { return Read("InportW", port); }
uint32_t InportD(uint32_t port) { return Read("InportD", port); }
uint32_t Inp(uint32_t port) { return Read("Inp", port); }
void Outport(uint32_t port, uint32_t value) { Write("Outport", port, value); }
void OutportW(uint32_t port, uint32_t value) { Write("OutportW", port, value); }
void OutportD(uint32_t port, uint32_t value) { Write("OutportD", port, value); }

void SetZorvane(uint32_t on) {
  Log("SetZorvane", {on});
  lastFailed = false;
}

uint32_t IsWinNT(void) {
  Log("IsWinNT", {});
  lastFailed = false;
  return behaviour.isWinNT;
}

void EnablePorts(uint32_t first, uint32_t last) {
  Log("EnablePorts", {first, last});
  lastFailed = behaviour.enableFails;
}

void DisablePorts(uint32_t first, uint32_t last) {
  Log("DisablePorts", {first, last});
  lastFailed = false;
}

uint32_t GetDallixAddress(uint32_t lpt) {
  Log("GetDallixAddress", {lpt});
  auto it = behaviour.lpt.find(lpt);
  Lpt entry = it == behaviour.lpt.end() ? Lpt{} : it->second;
  lastFailed = entry.fails;
  return entry.address;
}

uint32_t GetLastState(char* text) {
  uint32_t result = lastFailed ? 1 : 0;
  calls.push_back(std::string("GetLastState(") + (text ? "buf" : "null") + ") = " + Hex(result));
  if (text) {
    const std::string& state = lastFailed ? behaviour.failText : behaviour.okText;
    // The library's promise: 32 bytes at most, terminator included.
    std::size_t n = std::min<std::size_t>(state.size(), 31);
    std::memcpy(text, state.data(), n);
    text[n] = '\0';
  }
  return result;
}
}
