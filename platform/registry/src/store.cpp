#include "store.h"

#include "store_error.h"
#include "store_location.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>

namespace win32::registry {

namespace {

constexpr int64_t kSchemaVersion = 1;
// Several programs may start at once; a writer waits its turn rather than fail.
constexpr int kBusyMilliseconds = 10000;

// Key names are compared through fold, the name in ASCII upper case, as Windows compares them;
// that also gives enumeration its order. Roots have parent 0. Values keep creation order.
constexpr const char* kSchemaSql[] = {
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

bool Missing(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

void Store::Close() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

Statement Store::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return Statement(found->second);
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) FailWith(StatusFromSqlite(code, sqlite3_system_errno(db_)));
  statements_.emplace(sql, statement);
  return Statement(statement);
}

void Store::Execute(const char* sql) { Prepare(sql).Run(); }

// Read-write only: SQLite must never create the file itself, or a file that vanished or cannot
// be reached would silently become an empty registry.
int Store::OpenFile(const std::string& path) {
  int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (code != SQLITE_OK) {
    int error = db_ ? sqlite3_system_errno(db_) : 0;
    sqlite3_close(db_);
    db_ = nullptr;
    return StatusFromSqlite(code, error);
  }
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  return ERROR_SUCCESS;
}

LSTATUS Store::Open() {
  if (db_) return ERROR_SUCCESS;
  std::string path = StorePath();
  LSTATUS status = OpenFile(path);
  // Missing, it is made; or another program made it after the first try.
  if (status != ERROR_SUCCESS) {
    if (Missing(path)) status = CreateStoreFile(path);
    if (status == ERROR_SUCCESS || !Missing(path)) status = OpenFile(path);
  }
  // SQLite falls back to read-only when the read-write open fails, and so it also does for a
  // file another program makes just then. Once more: a file that is truly write-protected
  // stays read-only, and its writes fail.
  if (status == ERROR_SUCCESS && sqlite3_db_readonly(db_, "main") == 1) {
    Close();
    status = OpenFile(path);
  }
  if (status == ERROR_SUCCESS) status = Check();
  if (status != ERROR_SUCCESS) Close();
  return status;
}

// Reads only, until the file has proved to be a sound registry of a version we know (or an
// empty file we made): nothing is migrated, repaired or overwritten.
LSTATUS Store::Check() {
  try {
    {
      Statement quick = Prepare("PRAGMA quick_check");
      if (!quick.Step() || quick.Text(0) != "ok") return ERROR_REGISTRY_CORRUPT;
    }
    LSTATUS status = CheckVersion();
    if (status != ERROR_SUCCESS) return status;
    EnableWal();
    // WAL with NORMAL survives a killed process whole; only a power cut may lose the last calls.
    Execute("PRAGMA synchronous = NORMAL");
    CreateSchema();
  } catch (const StoreError& error) {
    Abandon();
    return error.status;
  }
  return ERROR_SUCCESS;
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that: programs
// starting together on a new file take turns here.
void Store::EnableWal() {
  constexpr int kPause = 5;
  for (int waited = 0;; waited += kPause) {
    int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if ((code & 0xff) != SQLITE_BUSY || waited >= kBusyMilliseconds) {
      FailWith(StatusFromSqlite(code, sqlite3_system_errno(db_)));
    }
    sqlite3_sleep(kPause);
  }
}

// Version and tables in one statement, so in one snapshot: another program may be making the
// tables this very moment. A version number alone proves nothing (many programs start at 1),
// so a version-1 file must also hold the columns this registry reads and writes.
LSTATUS Store::CheckVersion() {
  constexpr int64_t kOurColumns = 11;
  Statement read = Prepare(
      "SELECT (SELECT user_version FROM pragma_user_version),"
      " (SELECT count(*) FROM sqlite_schema),"
      " (SELECT count(*) FROM pragma_table_info('key')"
      "   WHERE name IN ('id', 'parent', 'name', 'fold', 'class', 'written'))"
      " + (SELECT count(*) FROM pragma_table_info('value')"
      "   WHERE name IN ('key', 'name', 'fold', 'type', 'data'))");
  if (!read.Step()) return ERROR_BADDB;
  int64_t version = read.Integer(0);
  int64_t tables = read.Integer(1);
  int64_t columns = read.Integer(2);
  if (version > kSchemaVersion || (version == 0 && tables != 0)) return ERROR_BADDB;
  if (version == kSchemaVersion && columns != kOurColumns) return ERROR_BADDB;
  return ERROR_SUCCESS;
}

// Programs starting together may all find an empty file: the first to take the write lock
// makes the tables, the others see them once it commits.
void Store::CreateSchema() {
  {
    Statement read = Prepare("SELECT user_version FROM pragma_user_version");
    if (read.Step() && read.Integer(0) == kSchemaVersion) return;
  }
  Execute("BEGIN IMMEDIATE");
  LSTATUS status = CheckVersion();
  bool empty = false;
  if (status == ERROR_SUCCESS) {
    Statement count = Prepare("SELECT count(*) FROM sqlite_schema");
    empty = count.Step() && count.Integer(0) == 0;
  }
  if (empty) {
    for (const char* sql : kSchemaSql) Execute(sql);
  }
  Execute(status == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
  if (status != ERROR_SUCCESS) FailWith(status);
}

LSTATUS Store::Run(Mode mode, const std::function<LSTATUS()>& body) {
  Execute(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
  LSTATUS status = body();
  Execute(status == ERROR_SUCCESS ? "COMMIT" : "ROLLBACK");
  return status;
}

void Store::Abandon() {
  if (db_ && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

LSTATUS Store::Transaction(Mode mode, const std::function<LSTATUS()>& body) {
  try {
    LSTATUS status = Open();
    if (status != ERROR_SUCCESS) return status;
    return Run(mode, body);
  } catch (const StoreError& error) {
    Abandon();
    return error.status;
  } catch (const std::bad_alloc&) {
    Abandon();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace win32::registry
