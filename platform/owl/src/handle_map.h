// Which object belongs to which window: the class library's counterpart of the window table.
#pragma once

#include <windows.h>

class TWindow;

namespace owl {
void Bind(HWND hwnd, TWindow* window);
void Unbind(HWND hwnd);
TWindow* Lookup(HWND hwnd);
}  // namespace owl
