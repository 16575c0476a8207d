#include "trusted_objects.h"

#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace entry {
namespace {

// A file mapped into the process, as the kernel names it: the path it was opened by, with every
// link resolved, and the file's identity.
struct Mapping {
  uintptr_t start = 0, end = 0;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
};

std::vector<Mapping> ReadMappings() {
  std::vector<Mapping> mappings;
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return mappings;
  char line[PATH_MAX + 128];
  while (std::fgets(line, sizeof line, maps)) {
    Mapping m;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    int pathAt = 0;
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*x %x:%x %lu %n", &m.start, &m.end,
                    &major, &minor, &inode, &pathAt) < 5)
      continue;
    m.device = makedev(major, minor);
    m.inode = inode;
    m.path = line + pathAt;
    while (!m.path.empty() && (m.path.back() == '\n' || m.path.back() == ' ')) m.path.pop_back();
    mappings.push_back(std::move(m));
  }
  std::fclose(maps);
  return mappings;
}

// Where each loaded object begins: its first loaded segment, as the loader placed it.
struct LoadedObject {
  std::string name;
  uintptr_t at = 0;
};

int AddObject(dl_phdr_info* info, size_t, void* data) {
  auto* objects = static_cast<std::vector<LoadedObject>*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
    objects->push_back({info->dlpi_name ? info->dlpi_name : "",
                        static_cast<uintptr_t>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr)});
    break;
  }
  return 0;
}

const Mapping* MappingAt(const std::vector<Mapping>& mappings, uintptr_t at) {
  for (const Mapping& m : mappings)
    if (at >= m.start && at < m.end) return &m;
  return nullptr;
}

// Why the object at `m` may not run with privileges, or empty.
std::string WhyNotTrusted(const LoadedObject& object, const Mapping* m) {
  std::string name = object.name.empty() ? "the program" : object.name;
  if (!m || m->inode == 0) {
    // The kernel's own code (the vDSO) has no file and no path.
    if (!object.name.empty() && object.name[0] != '/') return {};
    return "cannot tell which file " + name + " was loaded from";
  }
  struct stat info {};
  if (stat(m->path.c_str(), &info) != 0 || info.st_dev != m->device || info.st_ino != m->inode)
    return m->path + " is no longer the file that was loaded";
  return WhyReplaceable(m->path);
}

}  // namespace

void SayReplaceable(const char* program, const std::string& why) {
  std::fprintf(stderr,
               "%s: will not run with privileges from files another user could replace: %s; "
               "install the program (cmake --install) and give the privilege to the installed "
               "copy alone\n",
               program, why.c_str());
}

bool LoadedObjectsTrusted(const char* program) {
  if (!getauxval(AT_SECURE)) return true;
  std::vector<Mapping> mappings = ReadMappings();
  if (mappings.empty()) {
    SayReplaceable(program, "cannot read /proc/self/maps to see what was loaded");
    return false;
  }
  std::vector<LoadedObject> objects;
  dl_iterate_phdr(AddObject, &objects);
  for (const LoadedObject& object : objects) {
    std::string why = WhyNotTrusted(object, MappingAt(mappings, object.at));
    if (why.empty()) continue;
    SayReplaceable(program, why);
    return false;
  }
  return true;
}

// Before any library's constructor: the loader runs the program's pre-initialisers first, once
// every object is mapped and bound, so nothing loaded with the program has run yet.
void CheckBeforeAnyConstructor(int argc, char** argv, char**) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "program";
  if (const char* slash = std::strrchr(program, '/')) program = slash + 1;
  if (!LoadedObjectsTrusted(program)) _exit(kUntrustedStatus);
}

__attribute__((section(".preinit_array"),
               used)) void (*const kCheckFirst)(int, char**, char**) = CheckBeforeAnyConstructor;

}  // namespace entry
