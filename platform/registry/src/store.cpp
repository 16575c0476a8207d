#include "store.h"

#include "sqlite_library.h"
#include "store_error.h"
#include "store_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>

namespace win32::registry {

namespace {

constexpr int64_t kSchemaVersion = 1;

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

// SQLite's own busy handler sleeps 1 to 100 ms between tries, so twenty programs starting
// together wait far longer than the writes ahead of them take. A write here takes well under a
// millisecond: trying again every quarter of one keeps the wait close to the queue's length.
void PauseBriefly() {
  timespec pause{0, 250 * 1000};
  nanosleep(&pause, nullptr);
}

std::atomic<int> g_opens{0};

bool Missing(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// How a store this process may read but not write is opened. With the file not writable,
// for reading; with the directory not writable and no WAL there to join, SQLite could make
// neither the WAL nor its index, so the file is taken as it is (immutable): a query still
// answers, each write is refused as denied, and nothing is left beside the file.
enum class Access { ReadWrite, Read, Immutable };

// With the effective ids, in one system call each (eaccess asks for all four ids first).
bool MayAccess(const std::string& path, int mode) {
  return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

Access AccessTo(const std::string& path) {
  if (!MayAccess(path, R_OK)) return Access::ReadWrite;  // that open says why
  bool directory = MayAccess(DirectoryOf(path), W_OK | X_OK);
  if (!directory && Missing(path + "-wal")) return Access::Immutable;
  return MayAccess(path, W_OK) ? Access::ReadWrite : Access::Read;
}

// The path as a URI's, for a flag.
std::string Uri(const std::string& path, const char* flag) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + flag;
}

}  // namespace

void Store::FoldWalOnClose() {
  if (!db_) return;
  int off = 0;
  Sqlite().fileControl(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &off);
  Sqlite().dbConfig(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

// The store closes whenever the program is done with it, keeping the WAL: to fold it, a closed
// store is opened again, when its file is there to open.
void Store::FoldWalAndClose() {
  if (reading_) CloseDatabase();
  if (db_ || (!Missing(StorePath()) && Open(Mode::Write) == ERROR_SUCCESS)) FoldWalOnClose();
  Close();
}

int Store::Opens() { return g_opens; }

void Store::CloseDatabase() {
  for (auto& [sql, statement] : statements_) Sqlite().finalize(statement);
  statements_.clear();
  if (db_) Sqlite().close(db_);
  db_ = nullptr;
  reading_ = false;
}

void Store::Close() {
  FoldIfWritten();
  CloseDatabase();
  if (loaded_) ReleaseSqlite();
  loaded_ = false;
}

Statement Store::Prepare(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return Statement(found->second);
  sqlite3_stmt* statement = nullptr;
  int code = Sqlite().prepareV3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (code != SQLITE_OK) FailWith(StatusFromSqlite(code, Sqlite().systemErrno(db_)));
  statements_.emplace(sql, statement);
  return Statement(statement);
}

void Store::Execute(const char* sql) { Prepare(sql).Run(); }

// Never with SQLITE_OPEN_CREATE: SQLite must never create the file itself, or a file that vanished
// or cannot be reached would silently become an empty registry.
int Store::OpenFile(const std::string& path, int flags) {
  int code = Sqlite().openV2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    int error = db_ ? Sqlite().systemErrno(db_) : 0;
    CloseDatabase();
    return StatusFromSqlite(code, error);
  }
  Sqlite().busyHandler(db_, &Store::RetryWhileBusy, this);
  return ERROR_SUCCESS;
}

// A program's last close would fold the WAL into the file and delete it: two flushes then, and
// two more (the new WAL's header and its directory) at the next start's first write. The WAL
// stays instead, and a program that wrote folds it in (FoldIfWritten); the programs that only
// read flush nothing. A WAL that stays is read back at the next open, so it is kept short. Only
// for a store that passed its checks: a refused one keeps no WAL beside it.
void Store::KeepWalBetweenRuns() {
  int on = 1;
  Sqlite().fileControl(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
  Sqlite().dbConfig(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Sqlite().walHook(db_, &Store::FoldWhenLong, this);
}

// SQLite's own checkpoint does not do here: each program opens the store afresh, rebuilds the
// WAL's index from the file and so forgets what was already written back. From the first fold
// on, every commit copied the whole WAL back again, and the WAL never started over: it grew by
// every start, and every start read all of it. A fold here writes everything back and empties
// the file, when no other program is using the store at that moment; it waits for none (the
// next commit tries again).
int Store::FoldWhenLong(void* store, sqlite3*, const char*, int pages) {
  constexpr int kFoldPages = 32;
  auto* self = static_cast<Store*>(store);
  self->wrote_ = true;
  if (pages >= kFoldPages) self->Fold();
  return SQLITE_OK;
}

// A program that wrote folds the WAL in as it lets the store go. Every program's first open
// reads the whole WAL back, holding the WAL's index for it, and programs starting together
// wait on that: a hundred at once slept 160 times on a WAL of 12 pages, 6 to 11 times on an
// empty one. Most starts write nothing, so this costs only the rare start or trevolo-reg call
// that does: two flushes, about a millisecond.
void Store::FoldIfWritten() {
  if (db_ && wrote_) Fold();
  wrote_ = false;
}

void Store::Fold() {
  folding_ = true;
  Sqlite().walCheckpointV2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  folding_ = false;
}

// tries is 0 on the first call for each lock SQLite waits for: the deadline starts there.
int Store::RetryWhileBusy(void* store, int tries) {
  if (static_cast<Store*>(store)->folding_) return 0;
  auto& deadline = static_cast<Store*>(store)->busyDeadline_;
  auto now = std::chrono::steady_clock::now();
  if (tries == 0) deadline = now + std::chrono::milliseconds(kBusyTimeoutMilliseconds);
  if (now >= deadline) return 0;
  PauseBriefly();
  return 1;
}

LSTATUS Store::Open(Mode mode) {
  if (db_ && reading_ && mode == Mode::Write) CloseDatabase();
  if (db_) return ERROR_SUCCESS;
  std::string path = StorePath();
  LSTATUS status = CheckStoreKind(path);
  if (status != ERROR_SUCCESS) return status;
  if (!loaded_ && !AcquireSqlite()) return ERROR_MOD_NOT_FOUND;
  loaded_ = true;
  Access access = Missing(path) ? Access::ReadWrite : AccessTo(path);
  readOnly_ = access != Access::ReadWrite;
  if (mode == Mode::Read && access == Access::ReadWrite && OpenToRead(path)) {
    ++g_opens;
    return ERROR_SUCCESS;
  }
  if (access == Access::Immutable)
    status = OpenFile(Uri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  else status = OpenFile(path, readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  // Missing, it is made; or another program made it after the first try.
  if (status != ERROR_SUCCESS && !readOnly_) {
    if (Missing(path)) status = CreateStoreFile(path);
    if (status == ERROR_SUCCESS || !Missing(path)) status = OpenFile(path, SQLITE_OPEN_READWRITE);
  }
  // SQLite falls back to read-only when the read-write open fails, and so it also does for a
  // file another program makes just then. Once more: a file that is truly write-protected
  // stays read-only, and its writes fail.
  if (status == ERROR_SUCCESS && !readOnly_ && Sqlite().dbReadonly(db_, "main") == 1) {
    CloseDatabase();
    status = OpenFile(path, SQLITE_OPEN_READWRITE);
  }
  if (status == ERROR_SUCCESS) status = Check();
  if (status != ERROR_SUCCESS) Close();
  if (status == ERROR_SUCCESS) ++g_opens;
  return status;
}

// A store that is all set up, opened to be read only, with the WAL's index opened for reading
// too: the first program to open the index for writing empties it and builds it afresh from the
// WAL, which every start did, since each one was alone on the store by then (on ext4 the
// truncation alone cost half a millisecond), and the others starting that moment waited for it.
// Read so while no program writes, SQLite reads the file itself, and the WAL when it holds
// anything (it is mostly empty: see FoldIfWritten); while one writes, its index. Anything else
// (no index yet, a store to set up, a failure) is left to the open that may write, which
// answers as before. A write on a store opened so opens it again to write.
bool Store::OpenToRead(const std::string& path) {
  if (OpenFile(Uri(path, "readonly_shm=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) !=
      ERROR_SUCCESS) {
    return false;
  }
  reading_ = true;
  KeepWalBetweenRuns();
  if (ReadyToRead()) return true;
  CloseDatabase();
  return false;
}

bool Store::ReadyToRead() {
  try {
    if (CheckSnapshot() != ERROR_SUCCESS || version_ != kSchemaVersion) return false;
    Statement journal = Prepare("PRAGMA journal_mode");
    return journal.Step() && journal.Text(0) == "wal";
  } catch (const StoreError&) {
    Abandon();
    return false;
  }
}

// Reads only, until the file has proved to be a sound registry of a version we know (or an
// empty file we made): nothing is migrated, repaired or overwritten.
LSTATUS Store::Check() {
  try {
    LSTATUS status = CheckSnapshot();
    if (status != ERROR_SUCCESS) return status;
    if (readOnly_) return ERROR_SUCCESS;  // as it is: nothing of it may change
    EnableWal();
    // WAL with NORMAL survives a killed process whole; only a power cut may lose the last calls.
    Execute("PRAGMA synchronous = NORMAL");
    Execute("PRAGMA journal_size_limit = 1048576");
    CreateSchema();
    KeepWalBetweenRuns();
  } catch (const StoreError& error) {
    Abandon();
    return error.status;
  }
  return ERROR_SUCCESS;
}

// The file's soundness, version and tables read in one snapshot: another program may be making
// the tables this very moment (it sets the version in the same transaction).
LSTATUS Store::CheckSnapshot() {
  Execute("BEGIN");
  LSTATUS status = ERROR_SUCCESS;
  {
    Statement quick = Prepare("PRAGMA quick_check");
    if (!quick.Step() || quick.Text(0) != "ok") status = ERROR_REGISTRY_CORRUPT;
  }
  if (status == ERROR_SUCCESS) status = CheckVersion();
  Execute("COMMIT");
  return status;
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that: programs
// starting together on a new file take turns here.
void Store::EnableWal() {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(kBusyTimeoutMilliseconds);
  for (;;) {
    int code = Sqlite().exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
      FailWith(StatusFromSqlite(code, Sqlite().systemErrno(db_)));
    }
    PauseBriefly();
  }
}

// Only inside a transaction, so that version and tables are of one snapshot. A version number
// alone proves nothing (many programs start at 1), so a version-1 file must also hold the
// columns this registry reads and writes. The plain pragma, not pragma_user_version: that one
// is a virtual table, made afresh on each connection, which cost a sixth of a start.
LSTATUS Store::CheckVersion() {
  int64_t version = 0, tables = 0;
  {
    Statement read = Prepare("PRAGMA user_version");
    if (!read.Step()) return ERROR_BADDB;
    version = read.Integer(0);
  }
  version_ = version;
  // Asked even of a versioned file: reading sqlite_schema in this snapshot makes SQLite read the
  // schema again when it changed since the first prepare, before the snapshot began, and
  // HasOurColumns asks of that schema (without it, programs starting together on a new file
  // found the version another one had just set, and none of its columns).
  {
    Statement read = Prepare("SELECT count(*) FROM sqlite_schema");
    if (!read.Step()) return ERROR_BADDB;
    tables = read.Integer(0);
  }
  if (version > kSchemaVersion || (version == 0 && tables != 0)) return ERROR_BADDB;
  if (version == kSchemaVersion && !HasOurColumns()) return ERROR_BADDB;
  return ERROR_SUCCESS;
}

// Asked of the schema SQLite has read already: statements naming the columns cost a tenth of a
// start to prepare, pragma_table_info more.
bool Store::HasOurColumns() {
  constexpr const char* kColumns[][2] = {
      {"key", "id"},     {"key", "parent"},  {"key", "name"},   {"key", "fold"},
      {"key", "class"},  {"key", "written"}, {"value", "key"},  {"value", "name"},
      {"value", "fold"}, {"value", "type"},  {"value", "data"},
  };
  for (const auto& [table, column] : kColumns) {
    int code = Sqlite().tableColumnMetadata(db_, "main", table, column, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    if ((code & 0xff) == SQLITE_ERROR) return false;  // no such table or column
    if (code != SQLITE_OK) FailWith(StatusFromSqlite(code, Sqlite().systemErrno(db_)));
  }
  return true;
}

// Programs starting together may all find an empty file: the first to take the write lock
// makes the tables, the others see them once it commits.
void Store::CreateSchema() {
  {
    Statement read = Prepare("PRAGMA user_version");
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
    wrote_ = true;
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
  if (db_ && !Sqlite().getAutocommit(db_)) {
    Sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

LSTATUS Store::Transaction(Mode mode, const std::function<LSTATUS()>& body) {
  try {
    LSTATUS status = Open(mode);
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
