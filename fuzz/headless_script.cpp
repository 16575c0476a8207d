// The headless driver's input script: read from a file as the process entry reads it, then each
// line carried out on a small dialog-like window (a field, a list, two buttons).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "headless_screen.h"

namespace {

void MakeWindows() {
  HWND top = fuzz::MakeTop();
  fuzz::MakeChild(top, WC_EDITA, "0x378", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 2, 2, 20, 1,
                  100);
  fuzz::MakeChild(top, WC_LISTBOXA, "", WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 2, 4, 20, 6, 101);
  fuzz::MakeChild(top, WC_BUTTONA, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 2, 10, 1, IDOK);
  fuzz::MakeChild(top, WC_BUTTONA, "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 30, 4, 10, 1, IDCANCEL);
  SetFocus(GetDlgItem(top, 100));
  drivers::RunUntilIdle();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);  // the script's dumps
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int file = memfd_create("script", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(file);
  drivers::HeadlessDriver& driver = fuzz::HeadlessScreen();
  if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) abort();
  if (!driver.LoadScript(path)) abort();  // every input the fuzzer makes is small enough
  MakeWindows();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t number = 1; !text.empty(); ++number) {
    size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    driver.RunLine(line, number);
    if (!drivers::RunUntilIdle()) {
      MSG quit;
      PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
  }
  fuzz::ClearScreen();
  return 0;
}
