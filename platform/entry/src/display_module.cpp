/*
 * Turns a display's name into a driver by opening its shared library, or gives null.
 * LoadDisplayModule turns away a display this build did not make; Load then finds the path, checks
 * the file in secure execution, opens it, checks every object now loaded, and compares the
 * interface text. The module's make is called only after that text agrees.
 */
#include "display_module.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drivers/display_module.h"
#include "modules/private_module.h"
#include "trusted_objects.h"

namespace entry {
namespace {

// A library the module needs is missing: the display's libraries are not installed.
bool MissingLibrary(const char* error) {
  // These are the words of glibc's loader; an error worded otherwise gets the general message,
  // with its text unchanged.
  return std::strstr(error, "cannot open shared object file") != nullptr;
}

void SayCannotLoad(const char* program, const DisplayModuleFacts& m, const std::string& path,
                   const char* error) {
  // Asked first, because dlopen words a missing module file just as it words a missing library,
  // and the two need different advice.
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    std::fprintf(stderr,
                 "%s: no %s display: %s is not installed (install the programs' %s module, "
                 "which needs %s; or set TREVOLO_DISPLAY=terminal)\n",
                 program, m.title, path.c_str(), m.title, m.needs);
  } else if (MissingLibrary(error)) {
    std::fprintf(stderr, "%s: cannot load the %s display module: %s (install %s)\n", program,
                 m.title, error, m.libraries);
  } else {
    std::fprintf(stderr, "%s: cannot load the %s display module: %s\n", program, m.title, error);
  }
}

std::unique_ptr<win32::Driver> Load(const char* program, const DisplayModuleFacts& m) {
  std::string path = DisplayModulePath(m.name);
  // With privileges, the module's code runs only from a file no other user can replace: its
  // constructors run as it loads, and the libraries it brings are checked once they are in.
  if (getauxval(AT_SECURE) && access(path.c_str(), F_OK) == 0) {
    // A file that does not exist skips this check, so that dlopen fails on it and SayCannotLoad
    // reports it as not installed.
    if (std::string why = WhyReplaceable(path); !why.empty()) {
      SayReplaceable(program, why);
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SayCannotLoad(program, m, path, dlerror());
    return nullptr;
  }
  if (!LoadedObjectsTrusted(program)) std::exit(kUntrustedStatus);
  // Kept loaded to the end: the driver's code is in it.
  auto* entry = reinterpret_cast<TrevoloDisplayModuleFunction*>(
      dlsym(handle, drivers::kDisplayModuleSymbol));
  const drivers::DisplayModule* module = entry ? entry() : nullptr;
  // A null module means either that the symbol was not found or that the function gave nothing;
  // both get the same message.
  if (!module || std::strcmp(module->interface, TREVOLO_DISPLAY_INTERFACE) != 0) {
    std::fprintf(stderr,
                 "%s: %s is not this program's %s display module (it was built for %s, the "
                 "program for %s): install the module that came with the program\n",
                 program, path.c_str(), m.title,
                 module ? module->interface : "no display interface", TREVOLO_DISPLAY_INTERFACE);
    // Closed only after the message, which reads the interface text through the module's own
    // pointer.
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<win32::Driver>(module->make());
}

}  // namespace

std::string DisplayModulePath(std::string_view name) {
  return modules::PrivateModulePath("libtrevolo-" + std::string(name) + ".so");
}

std::unique_ptr<win32::Driver> LoadDisplayModule(const char* program,
                                                 const DisplayModuleFacts& facts) {
  // Tested before any path is looked at, so a module file left by another build is not opened.
  if (!facts.built) {
    std::fprintf(stderr,
                 "%s: built without the %s display (libtrevolo-%s.so is built when %s); set "
                 "TREVOLO_DISPLAY=terminal\n",
                 program, facts.title, facts.name, facts.building);
    return nullptr;
  }
  return Load(program, facts);
}

}  // namespace entry
