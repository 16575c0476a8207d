// How the commands print: values for people and pipes on standard output, failures on standard
// error, or with --json one object per access on standard output.
#pragma once

#include <cstdint>
#include <string>

#include "access.h"
#include "json_object.h"

struct OutputStyle {
  bool json = false;
  bool decimal = false;
};

// 0x-prefixed hex padded to the width, or decimal.
std::string ValueText(uint32_t value, Width w, bool decimal);

// Hex as a person types it: 0x55, 0x378.
std::string Hex(uint64_t value);

// op, port, width (bits), value, state (GetLastState's 0 or 1), text, after what `o` has.
JsonObject AccessJson(const Access& a, JsonObject o = {});

void PrintLine(const std::string& line);
void PrintFailure(const Access& a);           // "trevolo-io: in 0x378: Need CAP_SYS_RAWIO"
void PrintError(const std::string& message);  // "trevolo-io: " + message
