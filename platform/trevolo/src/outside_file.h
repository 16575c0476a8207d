// Opening the files the environment names (the machine file, the trace) so that what is not a
// file cannot stall or flood the program: a FIFO nobody writes to blocks open(), a device such as
// /dev/zero never ends, a directory holds no text. Nothing but a regular file is ever opened for
// reading, so no device sees an open() on our behalf.
#pragma once

#include <cstddef>
#include <string>

namespace trevolo {

// The most a machine file may hold; a person writes a few dozen lines.
constexpr size_t kMaxMachineFileBytes = 1 << 20;

struct FileText {
  std::string text;
  std::string error;  // empty when the text was read
};

// The whole of a regular file of at most `limit` bytes. `what` names the file in the message of
// one that is too large ("a machine file").
FileText read_regular_file(const std::string& path, size_t limit, const char* what);

// Opens the trace for appending: a regular file (created when absent), a terminal, or a FIFO a
// reader already holds open. Anything else, and a FIFO without a reader, is refused with the
// reason in `error`; -1 then.
int open_trace_file(const std::string& path, std::string& error);

}  // namespace trevolo
