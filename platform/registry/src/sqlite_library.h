// SQLite, loaded when the store opens and let go when it closes. A program writes its
// registration once, after its first screen, and then may wait for input for hours: linked in,
// SQLite would cost every start its symbol bindings before the first screen, and keep more than
// a megabyte of its code resident for as long as the program waits. What is loaded is the
// registry's own module of the system's SQLite (sqlite/CMakeLists.txt), unless the process has
// SQLite already.
#pragma once

#include "sqlite_calls.h"

#include <sqlite3.h>

#include <string>

namespace win32::registry {

// The calls the store makes, found in the loaded library.
struct SqliteCalls {
#define TREVOLO_SQLITE_MEMBER(member, name) decltype(&name) member;
  TREVOLO_SQLITE_CALLS(TREVOLO_SQLITE_MEMBER)
#undef TREVOLO_SQLITE_MEMBER
};

// Loads SQLite, or counts one more user of it: false when it cannot be loaded (the loader's
// reason is then SqliteLoadFailure(), in registry/registry_control.h). Each true answer is matched
// by one ReleaseSqlite(); the last one unloads it and gives its memory back.
bool AcquireSqlite();
void ReleaseSqlite();

// Only between AcquireSqlite() and its ReleaseSqlite().
const SqliteCalls& Sqlite();

}  // namespace win32::registry
