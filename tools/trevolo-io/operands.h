// A command's operands, checked before the library is called: a refused operand ends the command
// with UsageError, so nothing has been accessed when it is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "command_line.h"
#include "width.h"

struct UsageError {
  std::string message;
  bool syntax = true;  // points to --help; a refused port or value does not
};

// "usage: trevolo-io COMMAND SYNOPSIS" when the count is outside min..max.
void ExpectOperands(const CommandLine& line, size_t min, size_t max, const char* synopsis);

uint64_t NumberOperand(const std::string& text, const char* what);
uint32_t PortOperand(const std::string& text, Width w);
uint32_t ValueOperand(const std::string& text, Width w, const char* what = "value");
// A count or a duration: min..max.
uint64_t CountOperand(const std::string& text, const char* what, uint64_t min, uint64_t max);
