#include "sqlite_library.h"

#include "registry/registry_control.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/auxv.h>

#include <mutex>

namespace win32::registry {

namespace {

// The library's soname, read off the SQLite the build found.
constexpr const char* kLibrary = TREVOLO_SQLITE_LIBRARY;
// With privileges, by the system's path: a name alone is searched for in the program's RUNPATH
// first, which for a build tree names a directory its owner can write.
constexpr const char* kSystemLibrary = TREVOLO_SQLITE_SYSTEM_PATH;

const char* LibraryName() { return getauxval(AT_SECURE) ? kSystemLibrary : kLibrary; }

struct Loaded {
  std::mutex mutex;
  void* library = nullptr;
  int users = 0;
  bool ours = false;  // loaded here, not already in the process when it was first wanted
  SqliteCalls calls{};
  std::string failure;
};

// Never destroyed: the registry's own static store lets SQLite go at exit, after other statics
// are gone.
Loaded& State() {
  static Loaded* loaded = new Loaded;
  return *loaded;
}

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

bool FindAll(void* library, SqliteCalls& c) {
  return Find(library, "sqlite3_open_v2", c.openV2) && Find(library, "sqlite3_close", c.close) &&
         Find(library, "sqlite3_busy_handler", c.busyHandler) &&
         Find(library, "sqlite3_file_control", c.fileControl) &&
         Find(library, "sqlite3_db_config", c.dbConfig) &&
         Find(library, "sqlite3_wal_hook", c.walHook) &&
         Find(library, "sqlite3_wal_checkpoint_v2", c.walCheckpointV2) &&
         Find(library, "sqlite3_db_readonly", c.dbReadonly) &&
         Find(library, "sqlite3_get_autocommit", c.getAutocommit) &&
         Find(library, "sqlite3_system_errno", c.systemErrno) &&
         Find(library, "sqlite3_exec", c.exec) &&
         Find(library, "sqlite3_prepare_v2", c.prepareV2) &&
         Find(library, "sqlite3_prepare_v3", c.prepareV3) &&
         Find(library, "sqlite3_finalize", c.finalize) && Find(library, "sqlite3_reset", c.reset) &&
         Find(library, "sqlite3_clear_bindings", c.clearBindings) &&
         Find(library, "sqlite3_db_handle", c.dbHandle) &&
         Find(library, "sqlite3_bind_int64", c.bindInt64) &&
         Find(library, "sqlite3_bind_text", c.bindText) &&
         Find(library, "sqlite3_bind_blob", c.bindBlob) && Find(library, "sqlite3_step", c.step) &&
         Find(library, "sqlite3_column_int64", c.columnInt64) &&
         Find(library, "sqlite3_column_text", c.columnText) &&
         Find(library, "sqlite3_column_blob", c.columnBlob) &&
         Find(library, "sqlite3_column_bytes", c.columnBytes) &&
         Find(library, "sqlite3_shutdown", c.shutdown);
}

bool Load(Loaded& s) {
  // A program (or a test) that links SQLite itself has it already: it stays for good then, and
  // its state is not ours to shut down.
  const char* name = LibraryName();
  s.library = dlopen(name, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  s.ours = s.library == nullptr;
  if (!s.library) s.library = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
  if (!s.library) {
    const char* why = dlerror();
    s.failure = why ? why : name;
    return false;
  }
  if (!FindAll(s.library, s.calls)) {
    const char* why = dlerror();
    s.failure = std::string(name) + " lacks a call the registry needs: " + (why ? why : "");
    dlclose(s.library);
    s.library = nullptr;
    return false;
  }
  s.failure.clear();
  return true;
}

}  // namespace

bool AcquireSqlite() {
  Loaded& s = State();
  std::lock_guard lock(s.mutex);
  if (s.users == 0 && !Load(s)) return false;
  ++s.users;
  return true;
}

void ReleaseSqlite() {
  Loaded& s = State();
  std::lock_guard lock(s.mutex);
  if (s.users == 0 || --s.users > 0) return;
  if (s.ours) s.calls.shutdown();
  dlclose(s.library);
  s.library = nullptr;
  s.calls = SqliteCalls{};
  // What SQLite freed sits in the middle of the heap, below what the program allocated since.
  malloc_trim(0);
}

const SqliteCalls& Sqlite() { return State().calls; }

std::string SqliteLoadFailure() {
  Loaded& s = State();
  std::lock_guard lock(s.mutex);
  return s.failure;
}

}  // namespace win32::registry
