#include "store_error.h"

#include <sqlite3.h>

#include <cerrno>

namespace win32::registry {

namespace {

LSTATUS StatusFromOpenErrno(int systemErrno) {
  return systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS ? ERROR_ACCESS_DENIED
                                                                               : ERROR_CANTOPEN;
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
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
      // The file is a database, but its tables are not the ones this registry writes.
      return ERROR_BADDB;
    default:
      // Busy past the timeout, a full disk, an I/O error: the store is fine, the call is not.
      return ERROR_REGISTRY_IO_FAILED;
  }
}

void FailWith(LSTATUS status) { throw StoreError{status}; }

}  // namespace win32::registry
