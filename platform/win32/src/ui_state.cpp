// The state the desktop keeps for the one user-interface thread, and the queries of it.
#include "core.h"

namespace win32::core {

UiState& Ui() {
  static UiState state;
  return state;
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND GetFocus() { return Peek(Ui().focus) ? Ui().focus : nullptr; }

HWND GetActiveWindow() { return Peek(Ui().active) ? Ui().active : nullptr; }

HWND GetCapture() { return Peek(Ui().capture) ? Ui().capture : nullptr; }
