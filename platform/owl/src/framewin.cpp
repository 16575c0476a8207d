#include "owl/framewin.h"

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd,
                           bool shrinkToClient, TModule* module)
    : TWindow(parent, title, module) {
  Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
  if (shrinkToClient) SetFlag(wfShrinkToClient);
  SetClientWindow(clientWnd);
}

TWindow* TFrameWindow::SetClientWindow(TWindow* client) {
  TWindow* previous = client_;
  if (previous) previous->SetParent(nullptr);
  client_ = client;
  if (client_) {
    client_->SetParent(this);
    client_->SetFlag(wfAutoCreate);
    if (GetHandle()) {
      client_->Create();
      Layout();
    }
  }
  return previous;
}

bool TFrameWindow::SetIcon(TModule* module, TResId id) {
  icon_ = {module, id};
  SendIcon(icon_, ICON_BIG);
  return true;
}

bool TFrameWindow::SetIconSm(TModule* module, TResId id) {
  iconSm_ = {module, id};
  SendIcon(iconSm_, ICON_SMALL);
  return true;
}

void TFrameWindow::SendIcon(const Icon& icon, WPARAM which) {
  if (!GetHandle() || !icon.name) return;
  TModule* module = icon.module ? icon.module : GetModule();
  if (!module) return;
  if (HICON loaded = module->LoadIcon(icon.name)) {
    SendMessage(WM_SETICON, which, reinterpret_cast<LPARAM>(loaded));
  }
}

void TFrameWindow::SetupWindow() {
  TWindow::SetupWindow();
  SendIcon(icon_, ICON_BIG);
  SendIcon(iconSm_, ICON_SMALL);
  if (IsFlagSet(wfShrinkToClient) && client_ && client_->GetHandle()) ShrinkToClient();
  else Layout();
}

void TFrameWindow::ShrinkToClient() {
  TSize area = AreaAroundClient(client_->GetWindowRect().Size());
  RECT frame{0, 0, area.cx, area.cy};
  HWND hwnd = GetHandle();
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
  SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Layout();
}

void TFrameWindow::Layout() {
  if (!GetHandle() || !client_ || !client_->GetHandle()) return;
  TRect area = GetClientRect();
  client_->MoveWindow(0, 0, area.Width(), area.Height(), true);
}

void TFrameWindow::EvSize(UINT sizeType, int width, int height) {
  TWindow::EvSize(sizeType, width, height);
  if (sizeType != SIZE_MINIMIZED) Layout();
}

void TFrameWindow::EvSetFocus(HWND lost) {
  TWindow::EvSetFocus(lost);
  // The keyboard belongs to the client, which knows which of its controls had it.
  if (client_ && client_->GetHandle()) ::SetFocus(client_->GetHandle());
}
