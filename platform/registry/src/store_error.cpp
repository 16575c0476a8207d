#include "store_error.h"

#include <sqlite3.h>

#include <cerrno>

namespace win32::registry {

namespace {

bool Refused(int systemErrno) {
  return systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS;
}

LSTATUS StatusFromOpenErrno(int systemErrno) {
  return Refused(systemErrno) ? ERROR_ACCESS_DENIED : ERROR_CANTOPEN;
}

// SQLite says SQLITE_FULL only for a failed write; a full disk met while growing the WAL index
// or syncing arrives as an I/O error with its errno.
LSTATUS StatusFromIoErrno(int systemErrno) {
  if (systemErrno == ENOSPC || systemErrno == EDQUOT) return ERROR_DISK_FULL;
  if (Refused(systemErrno)) return ERROR_ACCESS_DENIED;
  return ERROR_REGISTRY_IO_FAILED;
}

}  // namespace

LSTATUS StatusFromSqlite(int code, int systemErrno) {
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return ERROR_SUCCESS;
    case SQLITE_CANTOPEN: return StatusFromOpenErrno(systemErrno);
    case SQLITE_NOTADB: return ERROR_BADDB;
    case SQLITE_CORRUPT: return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    // Another program held the file for the whole busy timeout.
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_SHARING_VIOLATION;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_IOERR: return StatusFromIoErrno(systemErrno);
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
      // The file is a database, but its tables are not the ones this registry writes.
      return ERROR_BADDB;
    default:
      // The store is fine, the call is not.
      return ERROR_REGISTRY_IO_FAILED;
  }
}

void FailWith(LSTATUS status) { throw StoreError{status}; }

}  // namespace win32::registry
