#include "store.h"

#include "store_error.h"
#include "store_location.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>

namespace win32::registry {

namespace {

constexpr int64_t schemaVersion = 1;
// Several programs may start at once; a writer waits its turn rather than fail.
constexpr int busyMilliseconds = 10000;

// Key names are compared through fold, the name in ASCII upper case, as Windows compares them;
// that also gives enumeration its order. Roots have parent 0. Values keep creation order.
constexpr const char* schemaSql[] = {
    "CREATE TABLE key ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " class TEXT NOT NULL DEFAULT '',"
    " written INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (parent, fold))",
    "CREATE TABLE value ("
    " key INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE (key, fold))",
    "INSERT INTO key (id, parent, name, fold) VALUES"
    " (1, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),"
    " (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
    " (3, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE')",
    "PRAGMA user_version = 1",
};

bool missing(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

void Store::close() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

Statement Store::prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return Statement(found->second);
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) failWith(statusFromSqlite(code, sqlite3_system_errno(db_)));
  statements_.emplace(sql, statement);
  return Statement(statement);
}

void Store::execute(const char* sql) { prepare(sql).run(); }

// Read-write only: SQLite must never create the file itself, or a file that vanished or cannot
// be reached would silently become an empty registry.
int Store::openFile(const std::string& path) {
  int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (code != SQLITE_OK) {
    int error = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close(db_);
    db_ = nullptr;
    return statusFromSqlite(code, error);
  }
  sqlite3_busy_timeout(db_, busyMilliseconds);
  return ERROR_SUCCESS;
}

LSTATUS Store::open() {
  if (db_) return ERROR_SUCCESS;
  std::string path = storePath();
  LSTATUS status = openFile(path);
  // Missing, it is made; or another program made it after the first try.
  if (status != ERROR_SUCCESS) {
    if (missing(path)) status = createStoreFile(path);
    if (status == ERROR_SUCCESS || !missing(path)) status = openFile(path);
  }
  // SQLite falls back to read-only when the read-write open fails, and so it also does for a
  // file another program makes just then. Once more: a file that is truly write-protected
  // stays read-only, and its writes fail.
  if (status == ERROR_SUCCESS && sqlite3_db_readonly(db_, "main") == 1) {
    close();
    status = openFile(path);
  }
  if (status == ERROR_SUCCESS) status = check();
  if (status != ERROR_SUCCESS) close();
  return status;
}

// Reads only, until the file has proved to be a sound registry of a version we know (or an
// empty file we made): nothing is migrated, repaired or overwritten.
LSTATUS Store::check() {
  try {
    {
      Statement quick = prepare("PRAGMA quick_check");
      if (!quick.step() || quick.text(0) != "ok") return ERROR_REGISTRY_CORRUPT;
    }
    LSTATUS status = checkVersion();
    if (status != ERROR_SUCCESS) return status;
    enableWal();
    // WAL with NORMAL survives a killed process whole; only a power cut may lose the last calls.
    execute("PRAGMA synchronous = NORMAL");
    createSchema();
  } catch (const StoreError& error) {
    abandon();
    return error.status;
  }
  return ERROR_SUCCESS;
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that: programs
// starting together on a new file take turns here.
void Store::enableWal() {
  constexpr int pause = 5;
  for (int waited = 0;; waited += pause) {
    int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if ((code & 0xff) != SQLITE_BUSY || waited >= busyMilliseconds) {
      failWith(statusFromSqlite(code, sqlite3_system_errno(db_)));
    }
    sqlite3_sleep(pause);
  }
}

// Version and tables in one statement, so in one snapshot: another program may be making the
// tables this very moment. A version number alone proves nothing (many programs start at 1),
// so a version-1 file must also hold the columns this registry reads and writes.
LSTATUS Store::checkVersion() {
  constexpr int64_t ourColumns = 11;
  Statement read = prepare(
      "SELECT (SELECT user_version FROM pragma_user_version),"
      " (SELECT count(*) FROM sqlite_schema),"
      " (SELECT count(*) FROM pragma_table_info('key')"
      "   WHERE name IN ('id', 'parent', 'name', 'fold', 'class', 'written'))"
      " + (SELECT count(*) FROM pragma_table_info('value')"
      "   WHERE name IN ('key', 'name', 'fold', 'type', 'data'))");
  if (!read.step()) return ERROR_BADDB;
  int64_t version = read.integer(0);
  int64_t tables = read.integer(1);
  int64_t columns = read.integer(2);
  if (version > schemaVersion || (version == 0 && tables != 0)) return ERROR_BADDB;
  if (version == schemaVersion && columns != ourColumns) return ERROR_BADDB;
  return ERROR_SUCCESS;
}

// Programs starting together may all find an empty file: the first to take the write lock
// makes the tables, the others see them once it commits.
void Store::createSchema() {
  {
    Statement read = prepare("SELECT user_version FROM pragma_user_version");
    if (read.step() && read.integer(0) == schemaVersion) return;
  }
  execute("BEGIN IMMEDIATE");
  LSTATUS status = checkVersion();
  bool empty = false;
  if (status == ERROR_SUCCESS) {
    Statement count = prepare("SELECT count(*) FROM sqlite_schema");
    empty = count.step() && count.integer(0) == 0;
  }
  if (empty) {
    for (const char* sql : schemaSql) execute(sql);
  }
  execute(status == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
  if (status != ERROR_SUCCESS) failWith(status);
}

LSTATUS Store::run(Mode mode, const std::function<LSTATUS()>& body) {
  execute(mode == Mode::write ? "BEGIN IMMEDIATE" : "BEGIN");
  LSTATUS status = body();
  execute(status == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
  return status;
}

void Store::abandon() {
  if (db_ && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

LSTATUS Store::transaction(Mode mode, const std::function<LSTATUS()>& body) {
  try {
    LSTATUS status = open();
    if (status != ERROR_SUCCESS) return status;
    return run(mode, body);
  } catch (const StoreError& error) {
    abandon();
    return error.status;
  } catch (const std::bad_alloc&) {
    abandon();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace win32::registry
