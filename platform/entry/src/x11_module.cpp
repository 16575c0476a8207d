#include "x11_module.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "drivers/x11_module.h"
#include "trusted_objects.h"

namespace entry {
namespace {

#ifdef TREVOLO_HAS_X11
// A library the module needs is missing: the X libraries are not installed.
bool MissingLibrary(const char* error) {
  return std::strstr(error, "cannot open shared object file") != nullptr;
}

void SayCannotLoad(const char* program, const std::string& path, const char* error) {
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    std::fprintf(stderr,
                 "%s: no X11 display: %s is not installed (install the programs' X11 module, "
                 "which needs libX11 and libXft; or set TREVOLO_DISPLAY=terminal)\n",
                 program, path.c_str());
  } else if (MissingLibrary(error)) {
    std::fprintf(stderr,
                 "%s: cannot load the X11 display module: %s (install the X libraries it needs: "
                 "libx11-6, libxft2 and libfontconfig1)\n",
                 program, error);
  } else {
    std::fprintf(stderr, "%s: cannot load the X11 display module: %s\n", program, error);
  }
}

std::unique_ptr<win32::Driver> Load(const char* program) {
  std::string path = X11ModulePath();
  // With privileges, the module's code runs only from a file no other user can replace: its
  // constructors run as it loads, and the libraries it brings are checked once they are in.
  if (getauxval(AT_SECURE) && access(path.c_str(), F_OK) == 0) {
    if (std::string why = WhyReplaceable(path); !why.empty()) {
      SayReplaceable(program, why);
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SayCannotLoad(program, path, dlerror());
    return nullptr;
  }
  if (!LoadedObjectsTrusted(program)) std::exit(kUntrustedStatus);
  // Kept loaded to the end: the driver's code is in it.
  auto* entry = reinterpret_cast<TrevoloDisplayModuleFunction*>(
      dlsym(handle, drivers::kDisplayModuleSymbol));
  const drivers::DisplayModule* module = entry ? entry() : nullptr;
  if (!module || std::strcmp(module->interface, TREVOLO_DISPLAY_INTERFACE) != 0) {
    std::fprintf(stderr,
                 "%s: %s is not this program's X11 display module (it was built for %s, the "
                 "program for %s): install the module that came with the program\n",
                 program, path.c_str(), module ? module->interface : "no display interface",
                 TREVOLO_DISPLAY_INTERFACE);
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<win32::Driver>(module->make());
}
#else
std::unique_ptr<win32::Driver> Load(const char* program) {
  std::fprintf(stderr,
               "%s: built without the X11 display (%s is built when libx11-dev and libxft-dev are "
               "installed and TREVOLO_X11 is on); set TREVOLO_DISPLAY=terminal\n",
               program, TREVOLO_X11_MODULE_FILE);
  return nullptr;
}
#endif

}  // namespace

std::string X11ModulePath() {
  std::filesystem::path dir = TREVOLO_X11_MODULE_FULL_DIR;
  char self[PATH_MAX];
  ssize_t n = getauxval(AT_SECURE) ? -1 : readlink("/proc/self/exe", self, sizeof self);
  if (n > 0 && n < static_cast<ssize_t>(sizeof self)) {
    std::filesystem::path exe(std::string(self, static_cast<size_t>(n)));
    dir = (exe.parent_path() / TREVOLO_X11_MODULE_FROM_BIN).lexically_normal();
  }
  return (dir / TREVOLO_X11_MODULE_FILE).string();
}

std::unique_ptr<win32::Driver> MakeX11DriverFromModule() {
  return Load(program_invocation_short_name);
}

}  // namespace entry
