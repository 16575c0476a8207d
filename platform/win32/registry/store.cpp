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
  if (status != ERROR_SUCCESS && missing(path)) {
    status = createStoreFile(path);
    if (status == ERROR_SUCCESS) status = openFile(path);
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
    int64_t version = 0;
    int64_t tables = 0;
    {
      Statement read = prepare("PRAGMA user_version");
      if (read.step()) version = read.integer(0);
    }
    {
      Statement count = prepare("SELECT count(*) FROM sqlite_schema");
      if (count.step()) tables = count.integer(0);
    }
    if (version > schemaVersion || (version == 0 && tables != 0)) return ERROR_BADDB;
    execute("PRAGMA journal_mode = WAL");
    // WAL with NORMAL survives a killed process whole; only a power cut may lose the last calls.
    execute("PRAGMA synchronous = NORMAL");
    if (version == 0) createSchema();
  } catch (const StoreError& error) {
    abandon();
    return error.status;
  }
  return ERROR_SUCCESS;
}

// Programs starting together may all find an empty file: the first to take the write lock
// makes the tables, the others see them once it commits.
void Store::createSchema() {
  execute("BEGIN IMMEDIATE");
  bool empty = false;
  {
    Statement count = prepare("SELECT count(*) FROM sqlite_schema");
    empty = count.step() && count.integer(0) == 0;
  }
  if (empty) {
    for (const char* sql : schemaSql) execute(sql);
  }
  execute("COMMIT");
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
