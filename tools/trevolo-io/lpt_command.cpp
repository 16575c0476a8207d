// lpt: LPT1 to LPT3 as Dallix lists them.
#include <trevolo.h>

#include <cstdio>

#include "commands.h"
#include "exit_status.h"
#include "operands.h"

namespace {

struct LptLookup {
  int number;
  uint16_t address;  // Dallix keeps the address as a WORD
  bool failed;
  std::string text;
};

LptLookup LookUp(int number) {
  LptLookup l{number, static_cast<uint16_t>(GetDallixAddress(static_cast<uint32_t>(number))), false,
              ""};
  char text[32];
  l.failed = GetLastState(text) != 0;
  l.text = text;
  return l;
}

// A port with an address is listed whatever the state says, as in Dallix.
std::string DallixLine(const LptLookup& l) {
  char line[64];
  if (l.address) std::snprintf(line, sizeof line, "LPT %d: %3xH", l.number, l.address);
  else if (l.failed) std::snprintf(line, sizeof line, "LPT %d: Error", l.number);
  else std::snprintf(line, sizeof line, "LPT %d: absent", l.number);
  return line;
}

std::string LptJson(const LptLookup& l, const std::string& line) {
  JsonObject o;
  o.Add("op", "lpt")
      .Add("lpt", static_cast<uint64_t>(l.number))
      .Add("value", l.address)
      .Add("state", l.failed ? 1u : 0u)
      .Add("text", l.text)
      .Add("line", line);
  return o.Text();
}

}  // namespace

int LptCommand(const CommandLine& line) {
  ExpectOperands(line, 0, 0, "");
  int status = kExitOk;
  for (int n = 1; n <= 3; ++n) {
    LptLookup l = LookUp(n);
    std::string text = DallixLine(l);
    PrintLine(line.style.json ? LptJson(l, text) : text);
    if (l.failed) {
      PrintError("LPT " + std::to_string(n) + ": " + l.text);
      status = kExitFailed;
    }
  }
  return status;
}
