/* The SQLite calls the registry makes, once: the loader finds each of them (sqlite_library.h),
   and the registry's own SQLite module exports these alone (sqlite/CMakeLists.txt reads this
   list). One line a call: its member in SqliteCalls, its name in SQLite. */
#pragma once
#define TREVOLO_SQLITE_CALLS(CALL)                         \
  CALL(openV2, sqlite3_open_v2)                            \
  CALL(close, sqlite3_close)                               \
  CALL(busyHandler, sqlite3_busy_handler)                  \
  CALL(fileControl, sqlite3_file_control)                  \
  CALL(dbConfig, sqlite3_db_config)                        \
  CALL(walHook, sqlite3_wal_hook)                          \
  CALL(walCheckpointV2, sqlite3_wal_checkpoint_v2)         \
  CALL(dbReadonly, sqlite3_db_readonly)                    \
  CALL(getAutocommit, sqlite3_get_autocommit)              \
  CALL(systemErrno, sqlite3_system_errno)                  \
  CALL(exec, sqlite3_exec)                                 \
  CALL(prepareV3, sqlite3_prepare_v3)                      \
  CALL(finalize, sqlite3_finalize)                         \
  CALL(reset, sqlite3_reset)                               \
  CALL(clearBindings, sqlite3_clear_bindings)              \
  CALL(dbHandle, sqlite3_db_handle)                        \
  CALL(bindInt64, sqlite3_bind_int64)                      \
  CALL(bindText, sqlite3_bind_text)                        \
  CALL(bindBlob, sqlite3_bind_blob)                        \
  CALL(step, sqlite3_step)                                 \
  CALL(columnInt64, sqlite3_column_int64)                  \
  CALL(columnText, sqlite3_column_text)                    \
  CALL(columnBlob, sqlite3_column_blob)                    \
  CALL(columnBytes, sqlite3_column_bytes)                  \
  CALL(tableColumnMetadata, sqlite3_table_column_metadata) \
  CALL(shutdown, sqlite3_shutdown)                         \
  CALL(config, sqlite3_config)
