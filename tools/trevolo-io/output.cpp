#include "output.h"

#include <cinttypes>
#include <cstdio>

std::string ValueText(uint32_t value, Width w, OutputStyle::Number style) {
  char text[16];
  switch (style) {
    case OutputStyle::Number::Decimal: std::snprintf(text, sizeof text, "%" PRIu32, value); break;
    case OutputStyle::Number::Bare: std::snprintf(text, sizeof text, "%" PRIx32, value); break;
    case OutputStyle::Number::Prefixed:
      std::snprintf(text, sizeof text, "0x%0*" PRIx32, HexDigits(w), value);
      break;
  }
  return text;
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
