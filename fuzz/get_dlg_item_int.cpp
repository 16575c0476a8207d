// GetDlgItemInt on any text in an edit field, signed and unsigned; a number it accepts comes back
// the same through SetDlgItemInt.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "headless_screen.h"

namespace {
constexpr int kTyped = 100, kWritten = 101;

HWND Fields() {
  static HWND top = [] {
    HWND t = fuzz::MakeTop();
    fuzz::MakeChild(t, WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 1, 1, 30, 1, kTyped);
    fuzz::MakeChild(t, WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 1, 3, 30, 1, kWritten);
    return t;
  }();
  return top;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  HWND top = Fields();
  BOOL isSigned = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  SetDlgItemTextA(top, kTyped, text.c_str());
  BOOL translated = 7;
  UINT value = GetDlgItemInt(top, kTyped, &translated, isSigned);
  if (translated != TRUE && translated != FALSE) abort();
  if (!translated) {
    if (value != 0) abort();
    return 0;
  }
  SetDlgItemInt(top, kWritten, value, isSigned);
  BOOL again = FALSE;
  if (GetDlgItemInt(top, kWritten, &again, isSigned) != value || !again) abort();
  return 0;
}
