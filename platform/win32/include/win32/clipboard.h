// The clipboard, for text alone (what CF_TEXT holds): the edit control's cut, copy and paste.
// The core keeps the text in the programs' code page (Windows-1252); a driver that shares it
// with other programs (an X display's CLIPBOARD and PRIMARY selections) hears of every new text
// through Driver::ClipboardChanged and may answer a paste with the other programs' text through
// Driver::ClipboardText.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

enum class Clipboard : unsigned char {
  Clipboard,  // what Ctrl+C and Ctrl+X put there and Ctrl+V takes
  Selection,  // the text the user selected last, as X's PRIMARY (a middle click pastes it)
};

void SetClipboardText(Clipboard which, std::string_view text);
// The driver's text when it has one, else the core's own copy (empty when nothing was set).
std::string ClipboardText(Clipboard which);

// The message the core sends the focus for text pasted from outside the program (a terminal's
// bracketed paste): lParam points to the text, in the code page, valid while it is handled. A
// control that takes text (the edit) takes it as it takes a paste from the clipboard; any other
// window leaves it to DefWindowProc, which ignores it. In the range Windows keeps for messages
// the parties agree on by name (RegisterWindowMessage).
constexpr unsigned kInputPasteMessage = 0xC0F0;

}  // namespace win32
