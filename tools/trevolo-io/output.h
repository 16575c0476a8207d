// How the commands print: values for people and pipes on standard output, failures on standard
// error, or with --json one object per access on standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "access.h"
#include "json_object.h"

struct OutputStyle {
  enum class Number { Prefixed, Decimal, Bare } number = Number::Prefixed;
  bool json = false;
  bool Decimal() const { return number == Number::Decimal; }
};

// 0x-prefixed hex padded to the width (0xdf, 0x00df), decimal (--dec), or hex as `inb --hex`
// prints it (--hex: df, no prefix).
std::string ValueText(uint32_t value, Width w, OutputStyle::Number style);
// The same into `out`, which has room for kValueChars; the end of what it wrote.
inline constexpr int kValueChars = 12;
char* PutValue(char* out, uint32_t value, Width w, OutputStyle::Number style);

// Hex as a person types it: 0x55, 0x378.
std::string Hex(uint64_t value);

// op, port, width (bits), value, state (GetLastState's 0 or 1), text, after what `o` has.
JsonObject AccessJson(const Access& a, JsonObject o = {});

void PrintLine(const std::string& line);
// The command's last output (the newline included): written at once, with write(2) while stdio
// holds nothing of standard output's, else after what it holds.
void PrintLast(std::string_view text);
// 0 once everything written to standard output is out, else the errno of the first failure.
int StandardOutputError();
void PrintFailure(const Access& a);           // "trevolo-io: in 0x378: Need CAP_SYS_RAWIO"
void PrintError(const std::string& message);  // "trevolo-io: " + message
