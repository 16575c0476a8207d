// The clipboard's text inside the program, and the driver that may share it outside.
#include "win32/clipboard.h"

#include "win32/driver.h"

namespace win32 {
namespace {

std::string& Held(Clipboard which) {
  static std::string clipboard, selection;
  return which == Clipboard::Clipboard ? clipboard : selection;
}

}  // namespace

void SetClipboardText(Clipboard which, std::string_view text) {
  Held(which).assign(text);
  CurrentDriver().ClipboardChanged(which, text);
}

std::string ClipboardText(Clipboard which) {
  std::string outside;
  if (CurrentDriver().ClipboardText(which, &outside)) return outside;
  return Held(which);
}

}  // namespace win32
