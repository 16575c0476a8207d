// SQLite, loaded when the store opens and let go when it closes. A program writes its
// registration once, after its first screen, and then may wait for input for hours: linked in,
// SQLite would cost every start its 1,600 symbol bindings before the first screen, and keep more
// than a megabyte of its code resident for as long as the program waits.
#pragma once

#include <sqlite3.h>

#include <string>

namespace win32::registry {

// The calls the store makes, found in the loaded library.
struct SqliteCalls {
  decltype(&sqlite3_open_v2) openV2;
  decltype(&sqlite3_close) close;
  decltype(&sqlite3_busy_handler) busyHandler;
  decltype(&sqlite3_file_control) fileControl;
  decltype(&sqlite3_db_config) dbConfig;
  decltype(&sqlite3_wal_hook) walHook;
  decltype(&sqlite3_wal_checkpoint_v2) walCheckpointV2;
  decltype(&sqlite3_db_readonly) dbReadonly;
  decltype(&sqlite3_get_autocommit) getAutocommit;
  decltype(&sqlite3_system_errno) systemErrno;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_prepare_v2) prepareV2;
  decltype(&sqlite3_prepare_v3) prepareV3;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_clear_bindings) clearBindings;
  decltype(&sqlite3_db_handle) dbHandle;
  decltype(&sqlite3_bind_int64) bindInt64;
  decltype(&sqlite3_bind_text) bindText;
  decltype(&sqlite3_bind_blob) bindBlob;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_column_int64) columnInt64;
  decltype(&sqlite3_column_text) columnText;
  decltype(&sqlite3_column_blob) columnBlob;
  decltype(&sqlite3_column_bytes) columnBytes;
  decltype(&sqlite3_shutdown) shutdown;
};

// Loads SQLite, or counts one more user of it: false when it cannot be loaded (the loader's
// reason is then SqliteLoadFailure(), in registry/registry_control.h). Each true answer is matched
// by one ReleaseSqlite(); the last one unloads it and gives its memory back.
bool AcquireSqlite();
void ReleaseSqlite();

// Only between AcquireSqlite() and its ReleaseSqlite().
const SqliteCalls& Sqlite();

}  // namespace win32::registry
