#include "output.h"

#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace {

// The first failure of a write PrintLast made itself.
int g_directError = 0;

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
char* PutValue(char* out, uint32_t value, Width w, OutputStyle::Number style) {
  switch (style) {
    case OutputStyle::Number::Decimal: return std::to_chars(out, out + kValueChars, value).ptr;
    case OutputStyle::Number::Bare: return PutHex(out, value, 1);
    case OutputStyle::Number::Prefixed: break;
  }
  out[0] = '0', out[1] = 'x';
  return PutHex(out + 2, value, HexDigits(w));
}

std::string ValueText(uint32_t value, Width w, OutputStyle::Number style) {
  char text[kValueChars];
  return std::string(text, PutValue(text, value, w, style));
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

// Setting up stdio's buffer for one line (its allocation, the terminal check, the flush at the
// end) ran as much code as printf did, all of it new to a one-shot `in`.
void PrintLast(std::string_view text) {
  if (__fpending(stdout) != 0 || std::ferror(stdout)) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  while (!text.empty() && !g_directError) {
    ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) g_directError = n < 0 ? errno : EIO;
    else text.remove_prefix(static_cast<size_t>(n));
  }
}

int StandardOutputError() {
  if (g_directError) return g_directError;
  // With nothing held back, fflush would write nothing either.
  if ((__fpending(stdout) != 0 && std::fflush(stdout) != 0) || std::ferror(stdout))
    return errno ? errno : EIO;
  return 0;
}

void PrintFailure(const Access& a) {
  PrintError(std::string(AccessName(a.kind, a.width)) + " " + Hex(a.port) + ": " + a.text);
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "trevolo-io: %s\n", message.c_str());
}
