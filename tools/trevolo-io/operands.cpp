#include "operands.h"

#include "limits.h"
#include "number.h"
#include "output.h"

namespace {

const char* WidthNoun(Width w) {
  switch (w) {
    case Width::Byte: return "a byte";
    case Width::Word: return "a word";
    case Width::DoubleWord: break;
  }
  return "a double word";
}

}  // namespace

void ExpectOperands(const CommandLine& line, size_t min, size_t max, const char* synopsis) {
  size_t n = line.operands.size();
  if (n < min || n > max)
    throw UsageError{"usage: trevolo-io " + std::string(line.command) + (*synopsis ? " " : "") +
                     synopsis};
}

uint64_t NumberOperand(std::string_view text, const char* what) {
  std::optional<uint64_t> n = ParseNumber(text);
  if (!n)
    throw UsageError{std::string("bad ") + what + " \"" + std::string(text) +
                     "\": give a number in decimal, in hex after 0x, or in octal after a 0"};
  return *n;
}

uint32_t PortOperand(std::string_view text, Width w) {
  uint64_t port = NumberOperand(text, "port");
  if (!PortFits(port, w)) {
    std::string reason = port <= kLastPort
                             ? std::string(WidthNoun(w)) + " there would end beyond 0xffff"
                             : "ports end at 0xffff";
    throw UsageError{"port " + std::string(text) + ": " + kPortOutOfRange + " (" + reason + ")",
                     false};
  }
  return static_cast<uint32_t>(port);
}

uint32_t ValueOperand(std::string_view text, Width w, const char* what) {
  uint64_t value = NumberOperand(text, what);
  if (!ValueFits(value, w))
    throw UsageError{std::string(what) + " " + std::string(text) + ": " + kValueTooWide + " (" +
                         WidthNoun(w) + " is at most " + Hex(Ones(w)) + ")",
                     false};
  return static_cast<uint32_t>(value);
}

uint64_t CountOperand(std::string_view text, const char* what, uint64_t min, uint64_t max) {
  uint64_t n = NumberOperand(text, what);
  if (n < min || n > max)
    throw UsageError{std::string(what) + " " + std::string(text) + ": must be " +
                     std::to_string(min) + " to " + std::to_string(max)};
  return n;
}
