// A program on the process entry that opens the registry and nothing else (no port, no window):
// it writes to the file its command line names whether it runs in secure execution, what the
// registry answered, why SQLite could not be loaded, and which marked module's code ran.
#include <sys/auxv.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "owl/winmain.h"
#include "registry/registry_control.h"
#include "win32/resource.h"
#include "windows.h"

const ResourceTable ProgramResources = {nullptr, 0};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  FILE* out = std::fopen(cmdLine, "w");
  if (!out) return 1;
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "SecureRegistryProbe", 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  const char* ran = std::getenv("TREVOLO_MARKED_MODULE_RAN");
  std::fprintf(out, "secure=%lu\nstatus=%ld\nfailure=%s\nran=%s\n", getauxval(AT_SECURE),
               static_cast<long>(status), win32::registry::SqliteLoadFailure().c_str(),
               ran ? ran : "");
  std::fclose(out);
  return 0;
}
