// How a failure inside the store travels to the Win32 entry point that reports it.
#pragma once

#include "win32/types.h"

namespace win32::registry {

// Thrown inside a store transaction; the transaction rolls back and its caller returns status.
struct StoreError {
  LSTATUS status;
};

// The Win32 code for an SQLite result (and, for open failures, the system errno behind it).
LSTATUS StatusFromSqlite(int code, int systemErrno);

[[noreturn]] void FailWith(LSTATUS status);

}  // namespace win32::registry
