#include "sqlite_library.h"

#include "modules/private_module.h"
#include "registry/registry_control.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace win32::registry {

namespace {

// The system's SQLite by its soname, read off the library the build found: the one a program
// that links SQLite itself has already, and otherwise the one loaded when the build has no module
// of its own. With privileges, by the system's path: a name alone is searched for in the
// program's RUNPATH first, which for a build tree names a directory its owner can write.
constexpr const char* kSystemSoname = TREVOLO_SQLITE_LIBRARY;
constexpr const char* kSystemPath = TREVOLO_SQLITE_SYSTEM_PATH;

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The registry's own module of the same SQLite, found where the programs' private modules are,
// else where the install put it (a program copied elsewhere), else the system's SQLite. With
// privileges, only from a file no other user can replace: its code runs in the process. What it
// loads besides is the C library's, from the system's directories (it has no RUNPATH).
std::string ChooseLibrary(std::string& failure) {
  std::string system = getauxval(AT_SECURE) ? kSystemPath : kSystemSoname;
#ifdef TREVOLO_SQLITE_MODULE
  std::string path = modules::PrivateModulePath(TREVOLO_SQLITE_MODULE);
  if (!Exists(path)) path = modules::InstalledModulePath(TREVOLO_SQLITE_MODULE);
  if (!Exists(path)) return system;
  if (getauxval(AT_SECURE)) {
    if (std::string why = modules::WhyReplaceable(path); !why.empty()) {
      failure = "not with privileges from a file another user could replace: " + why;
      return {};
    }
  }
  return path;
#else
  (void)failure;
  return system;
#endif
}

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

// The path the system's SQLite was loaded by, when it is in the process: looked for among the
// loaded objects, since dlopen's RTLD_NOLOAD searches the file system for a library that is not.
std::string LoadedSystemSqlite() {
  std::string found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const char* name = info->dlpi_name ? info->dlpi_name : "";
        const char* slash = std::strrchr(name, '/');
        if (std::strcmp(slash ? slash + 1 : name, kSystemSoname) != 0) return 0;
        *static_cast<std::string*>(data) = name;
        return 1;
      },
      &found);
  return found;
}

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

bool FindAll(void* library, SqliteCalls& c) {
#define TREVOLO_SQLITE_FIND(member, name) Find(library, #name, c.member)&&
  return TREVOLO_SQLITE_CALLS(TREVOLO_SQLITE_FIND) true;
#undef TREVOLO_SQLITE_FIND
}

// SQLite's defaults are a database's: at its first page it allocates twenty pages' room at once,
// and at each open a lookaside of small blocks, building a free list through every page of
// both. A registry is under ten pages read once by a process that then lets SQLite go: those
// were 30 of the 100 page faults the registry added to a start. Its allocations go to malloc
// instead, and without SQLite's own count of them, which takes a lock at every one. Only for a
// SQLite loaded here, before its first use.
void SizeForTheRegistry(const SqliteCalls& c) {
  c.config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  c.config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
  c.config(SQLITE_CONFIG_MEMSTATUS, 0);
}

bool Load(Loaded& s) {
  // A program (or a test) that links SQLite itself has it already: it stays for good then, its
  // state is not ours to shut down, and no second copy is loaded beside it (two copies in one
  // process lose each other's file locks).
  std::string name = LoadedSystemSqlite();
  s.library = name.empty() ? nullptr : dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  s.ours = s.library == nullptr;
  if (!s.library) {
    name = ChooseLibrary(s.failure);
    if (name.empty()) return false;
    s.library = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
  }
  if (!s.library) {
    const char* why = dlerror();
    s.failure = why ? why : name;
    return false;
  }
  if (!FindAll(s.library, s.calls)) {
    const char* why = dlerror();
    s.failure = name + " lacks a call the registry needs: " + (why ? why : "");
    dlclose(s.library);
    s.library = nullptr;
    return false;
  }
  s.failure.clear();
  if (s.ours) SizeForTheRegistry(s.calls);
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

const char* SqliteRemedy() {
#ifdef TREVOLO_SQLITE_MODULE
  return "reinstall the programs: their SQLite module is " TREVOLO_SQLITE_MODULE;
#else
  return "install libsqlite3-0";
#endif
}

std::string SqliteLoadFailure() {
  Loaded& s = State();
  std::lock_guard lock(s.mutex);
  return s.failure;
}

}  // namespace win32::registry
