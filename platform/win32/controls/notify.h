// Small services every control uses: telling the parent, repainting, reading the window's text.
#pragma once

#include <string>

#include "win32/winuser.h"

namespace win32::controls {

// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent, as controls notify on Windows.
void NotifyParent(HWND hwnd, WORD code);
void Repaint(HWND hwnd);
DWORD StyleOf(HWND hwnd);
std::string TextOf(HWND hwnd);
// A label as shown: "&x" marks a mnemonic (the '&' is not shown), "&&" is one '&'.
std::string WithoutPrefix(const std::string& text);
// Answers WM_GETTEXT from a control's own copy: count includes the terminator.
LRESULT CopyText(const std::string& text, WPARAM count, LPARAM buffer);

}  // namespace win32::controls
