// Close requests from outside the program: a signal, the terminal hanging up, a driver's own close.
// Each reaches the main window whether it is shown or not, as its close box would, and a modal
// loop in its way ends first (with what Esc would answer), so one request ends the program.
#include "core.h"

namespace win32::core {

namespace {

// True while a modal loop still runs. Each is ended as EndDialog would, innermost first; the loop
// itself puts its owner back and destroys the dialog as it returns.
bool EndModalLoops() {
  for (HWND dialog : Ui().modalDialogs) {
    DialogState* state = DialogOf(dialog);
    if (!state || state->ended) continue;
    state->ended = true;
    state->result = state->cancelResult;
    PostMessageA(dialog, WM_NULL, 0, 0);
  }
  return !Ui().modalDialogs.empty();
}

}  // namespace

void ServeCloseRequests() {
  DrainWakePipe();
  UiState& ui = Ui();
  int requests = CloseRequests();
  if (ui.closeRequestsHandled < requests) {
    ui.closeRequestsHandled = requests;
    ui.closePending = true;
  }
  if (!ui.closePending || EndModalLoops()) return;
  ui.closePending = false;
  if (HWND main = MainWindow()) PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win32::core

namespace win32 {

void RequestClose() {
  core::Ui().closePending = true;
  core::WakeLoop();
}

}  // namespace win32
