#include "owl/window.h"

#include <algorithm>

#include "handle_map.h"
#include "owl/applicat.h"
#include "owl/except.h"

namespace {
constexpr char kWindowClass[] = "OwlWindow";

void RegisterWindowClass(WNDPROC proc) {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, kWindowClass, &wc)) return;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
}
}  // namespace

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : title_(title ? title : ""), module_(module) {
  SetParent(parent);
}

TWindow::~TWindow() {
  // Let go first: messages sent while the window goes must not reach a half-destroyed object.
  HWND hwnd = handle_;
  Detach();
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  while (!children_.empty()) delete children_.back();
  if (parent_) parent_->RemoveChild(this);
}

TWindow* TWindow::FromHandle(HWND hwnd) { return hwnd ? owl::Lookup(hwnd) : nullptr; }

void TWindow::SetParent(TWindow* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (handle_ && parent_ && parent_->handle_) ::SetParent(handle_, parent_->handle_);
}

void TWindow::RemoveChild(TWindow* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

TApplication* TWindow::GetApplication() const {
  if (app_) return app_;
  return parent_ ? parent_->GetApplication() : nullptr;
}

TModule* TWindow::GetModule() const {
  if (module_) return module_;
  return parent_ ? parent_->GetModule() : ::Module;
}

void TWindow::SetCaption(const char* title) {
  title_ = title ? title : "";
  if (handle_) SetWindowTextA(handle_, title_.c_str());
}

LPCSTR TWindow::GetClassName() const { return kWindowClass; }

bool TWindow::Create() {
  if (handle_) return true;
  RegisterWindowClass(StdWndProc);
  HWND parent = parent_ ? parent_->handle_ : nullptr;
  HMENU id = (Attr.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(Attr.Id))
                                     : nullptr;
  TModule* module = GetModule();
  HWND hwnd = CreateWindowExA(Attr.ExStyle, GetClassName(), title_.c_str(), Attr.Style, Attr.X,
                              Attr.Y, Attr.W, Attr.H, parent, id,
                              module ? module->GetInstance() : nullptr, this);
  if (!hwnd) throw TXOwl("cannot create the window \"" + title_ + "\"");
  if (!handle_) Attach(hwnd);
  CreateChildren();
  SetupWindow();
  SetFlag(wfFullyCreated);
  return true;
}

void TWindow::CreateChildren() {
  // A child's Create may add children of its own to it, never to us; copy all the same.
  std::vector<TWindow*> children = children_;
  for (TWindow* child : children) {
    if (!child->handle_ && child->IsFlagSet(wfAutoCreate)) child->Create();
  }
}

void TWindow::SetupWindow() {}

void TWindow::Destroy(int) {
  HWND hwnd = handle_;
  if (!hwnd) return;
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  Detach();
}

void TWindow::CloseWindow(int retVal) {
  TApplication* app = IsFlagSet(wfMainWindow) ? GetApplication() : nullptr;
  if (app ? app->CanClose() : CanClose()) Destroy(retVal);
}

bool TWindow::CanClose() {
  return std::all_of(children_.begin(), children_.end(),
                     [](TWindow* child) { return child->CanClose(); });
}

bool TWindow::PreProcessMsg(MSG&) { return false; }

bool TWindow::RouteCommand(UINT id) {
  TEventInfo info(WM_COMMAND, id);
  for (TWindow* w = this; w; w = w->parent_) {
    if (w->Dispatch(info)) return true;
  }
  TApplication* app = GetApplication();
  return app && app->Dispatch(info);
}

bool TWindow::IsCommand(WPARAM wParam, LPARAM lParam) {
  // A menu or accelerator has no control; a control's command is its click (BN_CLICKED, 0).
  return lParam == 0 || HIWORD(wParam) == 0;
}

LRESULT TWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (IsCommand(wParam, lParam) && RouteCommand(LOWORD(wParam))) return 0;
      break;
    case WM_CLOSE: EvClose(); return 0;
    case WM_DESTROY: EvDestroy(); break;
    case WM_SIZE: EvSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SETFOCUS: EvSetFocus(reinterpret_cast<HWND>(wParam)); break;
    default: break;
  }
  return DefaultProcessing(msg, wParam, lParam);
}

LRESULT TWindow::DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(handle_, msg, wParam, lParam);
}

void TWindow::EvClose() { CloseWindow(); }

void TWindow::EvDestroy() {
  CleanupWindow();
  if (IsFlagSet(wfMainWindow)) PostQuitMessage(0);
}

void TWindow::EvSize(UINT, int, int) {}

void TWindow::EvSetFocus(HWND) {}

void TWindow::Attach(HWND hwnd) {
  handle_ = hwnd;
  owl::Bind(hwnd, this);
}

void TWindow::Detach() {
  if (!handle_) return;
  owl::Unbind(handle_);
  handle_ = nullptr;
  ClearFlag(wfFullyCreated);
}

LRESULT CALLBACK TWindow::StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* window = owl::Lookup(hwnd);
  if (!window && msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    window = static_cast<TWindow*>(cs->lpCreateParams);
    if (window) window->Attach(hwnd);
  }
  if (!window) return DefWindowProcA(hwnd, msg, wParam, lParam);
  LRESULT result = window->WindowProc(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) window->Detach();
  return result;
}

bool TWindow::ShowWindow(int cmdShow) { return ::ShowWindow(handle_, cmdShow); }
void TWindow::UpdateWindow() { ::UpdateWindow(handle_); }

void TWindow::GetWindowRect(TRect& rect) const { ::GetWindowRect(handle_, &rect); }

TRect TWindow::GetWindowRect() const {
  TRect rect;
  GetWindowRect(rect);
  return rect;
}

void TWindow::GetClientRect(TRect& rect) const { ::GetClientRect(handle_, &rect); }

TRect TWindow::GetClientRect() const {
  TRect rect;
  GetClientRect(rect);
  return rect;
}

bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
  return ::SetWindowPos(handle_, insertAfter, x, y, w, h, flags);
}

bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
  return ::MoveWindow(handle_, x, y, w, h, repaint);
}

UINT TWindow::GetDlgItemInt(int childId, bool* translated, bool isSigned) const {
  BOOL ok = FALSE;
  UINT value = ::GetDlgItemInt(handle_, childId, &ok, isSigned);
  if (translated) *translated = ok;
  return value;
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(handle_, msg, wParam, lParam);
}

bool TWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return PostMessageA(handle_, msg, wParam, lParam);
}
