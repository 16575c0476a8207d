#include "frame.h"

#include "program.h"

namespace {
TWindow* ClientOrDefault(TWindow* client) {
  return client ? client : new SHELL_CLIENT(nullptr, 2000, nullptr);
}
}  // namespace

TSDIDecFrame::TSDIDecFrame(TWindow* parent, const char* title, TWindow* client,
                           bool trackMenuSelection, TModule* module)
    : TDecoratedFrame(parent, title, ClientOrDefault(client), trackMenuSelection, module) {}

void TSDIDecFrame::SetupWindow() {
  TDecoratedFrame::SetupWindow();
  TRect rect;
  GetWindowRect(rect);
  // Room below the dialog: the top-left corner and the width stay as the frame made them.
  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top + 30,
               SWP_NOMOVE | SWP_NOZORDER);
}
