// The text module is found where the display module is: beside the program, or in secure
// execution in the configured directory alone, and then only from a file no other user can
// replace (its code runs in the process; what it loads besides are system libraries, from the
// system's directories, as it has no RUNPATH).
#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstring>
#include <string>

#include "modules/private_module.h"
#include "text_backend.h"

namespace drivers::x11 {
namespace {

constexpr char kModule[] = "libtrevolo-x11-text.so";

std::string failure;

const TextBackend* Load() {
  std::string path = modules::PrivateModulePath(kModule);
  if (getauxval(AT_SECURE)) {
    if (std::string why = modules::WhyReplaceable(path); !why.empty()) {
      failure = "not loading the X11 text module with privileges: " + why;
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    failure = std::string("cannot load the X11 text module: ") + (why ? why : path.c_str());
    return nullptr;
  }
  // Kept loaded to the end: Xft's hooks on the display are in what it loaded.
  auto* entry = reinterpret_cast<TrevoloTextBackendFunction*>(dlsym(handle, kTextBackendSymbol));
  const TextBackend* backend = entry ? entry() : nullptr;
  if (!backend || std::strcmp(backend->interface, kTextInterface) != 0) {
    failure = path + " is not this program's X11 text module: install the module that came "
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
