#include "output.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace {

// At least `digits` hex digits, more where the value needs them.
char* PutHex(char* out, uint32_t value, int digits) {
  while (digits < 8 && value >> (4 * digits)) ++digits;
  for (int i = digits - 1; i >= 0; --i) *out++ = "0123456789abcdef"[value >> (4 * i) & 0xF];
  return out;
}

}  // namespace

// By hand, not with snprintf: printf's formatting is the largest code a one-shot `in` would
// run, and in the emulated guest every instruction a process runs for the first time is
// translated anew at each start (about a microsecond each; the code's addresses change with
// every start).
std::string ValueText(uint32_t value, Width w, OutputStyle::Number style) {
  char text[16];
  char* end = text;
  switch (style) {
    case OutputStyle::Number::Decimal:
      end = std::to_chars(text, text + sizeof text, value).ptr;
      break;
    case OutputStyle::Number::Bare: end = PutHex(text, value, 1); break;
    case OutputStyle::Number::Prefixed:
      text[0] = '0', text[1] = 'x';
      end = PutHex(text + 2, value, HexDigits(w));
      break;
  }
  return std::string(text, end);
}

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIx64, value);
  return text;
}

JsonObject AccessJson(const Access& a, JsonObject o) {
  o.Add("op", a.kind == Access::Kind::In ? "in" : "out")
      .Add("port", a.port)
      .Add("width", Bits(a.width))
      .Add("value", a.value)
      .Add("state", a.failed ? 1u : 0u)
      .Add("text", a.text);
  return o;
}

void PrintLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

void PrintFailure(const Access& a) {
  PrintError(std::string(AccessName(a.kind, a.width)) + " " + Hex(a.port) + ": " + a.text);
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "trevolo-io: %s\n", message.c_str());
}
