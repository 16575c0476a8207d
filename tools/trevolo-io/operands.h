// A command's operands, checked before the library is called: a refused operand ends the command
// with UsageError, so nothing has been accessed when it is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command_line.h"
#include "width.h"

struct UsageError {
  std::string message;
  bool syntax = true;  // points to --help; a refused port or value does not
};

// "usage: trevolo-io COMMAND SYNOPSIS" when the count is outside min..max.
void ExpectOperands(const CommandLine& line, size_t min, size_t max, const char* synopsis);

uint64_t NumberOperand(std::string_view text, const char* what);
uint32_t PortOperand(std::string_view text, Width w);
uint32_t ValueOperand(std::string_view text, Width w, const char* what = "value");
// A count or a duration: min..max.
uint64_t CountOperand(std::string_view text, const char* what, uint64_t min, uint64_t max);
