// Started many times at once by the registry's tests, as programs are started together.
//   registry_worker churn ID COUNT  creates COUNT keys under Load\wID, deleting every even one
//                                   again, and writes Shared\DefaultIcon as a program start does
//   registry_worker starts COUNT    starts COUNT times as a program whose registration is in
//                                   place (Reader\DefaultIcon), reading it back each time
//   registry_worker endless ROUND   writes Crash<ROUND>\kNNNNNN with its value until killed,
//                                   saying "writing" once the first one is in
// Exit status: 0 when every call succeeded.
#include "win32/winreg.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int failures = 0;

void Expect(LSTATUS status, const std::string& what) {
  if (status == ERROR_SUCCESS) return;
  ++failures;
  std::fprintf(stderr, "%s: error %ld\n", what.c_str(), static_cast<long>(status));
}

void ProgramStart(const std::string& value, const char* path = "Shared\\DefaultIcon") {
  HKEY key = nullptr;
  Expect(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &key, nullptr),
         std::string("create ") + path);
  Expect(RegSetValueA(key, nullptr, REG_SZ, value.c_str(), 0), std::string("set ") + path);
  RegCloseKey(key);
}

int Starts(int count) {
  const char* path = "Reader\\DefaultIcon";
  for (int i = 0; i < count; ++i) {
    ProgramStart("/opt/reader", path);
    char data[64] = {};
    LONG size = sizeof data;
    Expect(RegQueryValueA(HKEY_CLASSES_ROOT, path, data, &size), "query Reader");
    if (std::strcmp(data, "/opt/reader") != 0) {
      ++failures;
      std::fprintf(stderr, "Reader read back as \"%s\"\n", data);
    }
  }
  return failures ? 1 : 0;
}

int Churn(const std::string& id, int count) {
  for (int i = 0; i < count; ++i) {
    std::string path = "Load\\w" + id + "\\k" + std::to_string(i);
    std::string value = "w" + id + "-" + std::to_string(i);
    HKEY key = nullptr;
    Expect(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr),
           "create " + path);
    Expect(RegSetValueA(key, nullptr, REG_SZ, value.c_str(), 0), "set " + path);
    RegCloseKey(key);
    ProgramStart(value);
    if (i % 2) {
      std::string previous = "Load\\w" + id + "\\k" + std::to_string(i - 1);
      Expect(RegDeleteKeyA(HKEY_CLASSES_ROOT, previous.c_str()), "delete " + previous);
    }
  }
  return failures ? 1 : 0;
}

[[noreturn]] void Endless(const std::string& round) {
  for (long i = 0;; ++i) {
    char path[64];
    char value[32];
    std::snprintf(path, sizeof path, "Crash%s\\k%06ld", round.c_str(), i);
    std::snprintf(value, sizeof value, "v%ld", i);
    Expect(RegSetValueA(HKEY_CLASSES_ROOT, path, REG_SZ, value, 0), path);
    if (i == 0) {
      (void)!write(1, "writing\n", 8);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "churn") == 0) return Churn(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "starts") == 0) return Starts(std::atoi(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "endless") == 0) Endless(argv[2]);
  std::fprintf(stderr, "usage: registry_worker churn ID COUNT | starts COUNT | endless ROUND\n");
  return 2;
}
