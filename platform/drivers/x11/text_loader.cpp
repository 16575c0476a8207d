// The text module is found where the display module is: beside the program, or in secure
// execution in the configured directory alone, and then only from a file no other user can
// replace; so must every library it brings be (system libraries, from the system's directories,
// as it has no RUNPATH), or the program ends, as the entry ends one whose module brought such.
#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modules/private_module.h"
#include "text_backend.h"

namespace drivers::x11 {
namespace {

constexpr char kModule[] = "libtrevolo-x11-text.so";

std::string failure;

constexpr int kUntrustedStatus = 2;  // as the entry's for what a module brought

// With privileges: ends the program where a loaded object is a file another user could replace.
void CheckLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (!info->dlpi_name || info->dlpi_name[0] != '/') return 0;
        if (std::string why = modules::WhyReplaceable(info->dlpi_name); !why.empty()) {
          std::fprintf(stderr,
                       "%s: will not run with privileges from files another user could replace: "
                       "%s; install the program (cmake --install) and give the privilege to the "
                       "installed copy alone\n",
                       program_invocation_short_name, why.c_str());
          std::exit(kUntrustedStatus);
        }
        return 0;
      },
      nullptr);
}

const TextBackend* Load() {
  std::string path = modules::PrivateModulePath(kModule);
  if (getauxval(AT_SECURE)) {
    if (std::string why = modules::WhyReplaceable(path); !why.empty()) {
      failure =
          "will not load the X11 text module with privileges from a file another user "
          "could replace: " +
          why;
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    failure = std::string("cannot load the X11 text module: ") + (why ? why : path.c_str());
    return nullptr;
  }
  if (getauxval(AT_SECURE)) CheckLoaded();
  // Kept loaded to the end: Xft's hooks on the display are in what it loaded.
  auto* entry = reinterpret_cast<TrevoloTextBackendFunction*>(dlsym(handle, kTextBackendSymbol));
  const TextBackend* backend = entry ? entry() : nullptr;
  if (!backend || std::strcmp(backend->interface, kTextInterface) != 0) {
    failure = path +
              " is not this program's X11 text module: install the module that came "
              "with the program";
    return nullptr;
  }
  return backend;
}

}  // namespace

const TextBackend* LoadTextBackend() {
  static const TextBackend* backend = Load();
  return backend;
}

const std::string& TextBackendFailure() { return failure; }

}  // namespace drivers::x11
