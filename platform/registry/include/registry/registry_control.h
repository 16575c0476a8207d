// What the registry's own tool and tests need beyond the Win32 calls.
#pragma once

#include <string>

namespace win32::registry {

// Closes the store, its WAL written into the file first; the next registry call opens it again from
// the environment of that moment (TREVOLO_REGISTRY may have changed). Open handles stay valid.
void CloseStore();

// How many times this process has opened the store (its checks passed): a program's start should
// cost one.
int StoreOpens();

// The database file the next opening of the store will use.
std::string StoreFile();

// Why SQLite could not be loaded, when a registry call answered ERROR_MOD_NOT_FOUND, and what
// to install then (the registry's SQLite module comes with the programs; without it, the system's
// library).
std::string SqliteLoadFailure();
const char* SqliteRemedy();

// How long a call waits for another program's write before it answers
// ERROR_SHARING_VIOLATION.
int BusyTimeoutMilliseconds();

}  // namespace win32::registry
