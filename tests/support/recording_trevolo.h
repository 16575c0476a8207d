// A recording stand-in for the port library, for tests that must see the exact calls a dialog
// makes. Each call is logged in the trace's own form ("Inp(0xc8)", "GetLastState(buf) = 0x1");
// what the calls answer is set through Script().
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace recording {

struct Lpt {
  uint16_t address = 0;
  bool fails = false;
};

struct Behaviour {
  uint32_t isWinNT = 1;
  bool enableFails = false;
  bool readFails = false;  // every Inp/Inport* fails
  uint32_t readValue = 0xFF;
  std::string okText = "OK";
  std::string failText = "Port access failed";
  std::map<uint32_t, Lpt> lpt;  // by LPT number; missing: absent
};

// The behaviour the stand-in follows; reset by Reset().
Behaviour& Script();
// Every call since the last Reset, in order.
const std::vector<std::string>& Calls();
// Clears the log and the behaviour.
void Reset();
// Adds a line of the test's own (a clock reading, say) to the log.
void Note(const std::string& line);
// How many logged calls are exactly `call`.
int Count(const std::string& call);

}  // namespace recording
