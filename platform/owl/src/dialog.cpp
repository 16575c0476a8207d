#include "owl/dialog.h"

#include <string>

#include "handle_map.h"
#include "owl/except.h"
#include "owl/framewin.h"

namespace {
// The styles a frame's client cannot keep: it has no frame of its own.
constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_THICKFRAME | WS_SYSMENU;

std::string NameOf(TResId id) {
  return id.IsString() ? std::string(static_cast<LPCSTR>(id)) : std::to_string(id.Id());
}
}  // namespace

// clang-format off
DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;
// clang-format on

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module)
    : TWindow(parent, nullptr, module), resId_(resId) {
  // A dialog is made when asked for, unless it becomes a frame's client.
  ClearFlag(wfAutoCreate);
}

TDialog::~TDialog() { Destroy(IDCANCEL); }

bool TDialog::IsFrameClient() const {
  auto* frame = dynamic_cast<TFrameWindow*>(GetParentO());
  return frame && frame->GetClientWindow() == this;
}

const DialogTemplate& TDialog::PrepareTemplate() {
  TModule* module = GetModule();
  const DialogTemplate* found = module ? module->FindDialog(resId_) : nullptr;
  if (!found) throw TXOwl("no dialog resource " + NameOf(resId_));
  template_ = *found;
  if (IsFrameClient()) {
    template_.style = (template_.style & ~kFrameStyles) | WS_CHILD | WS_VISIBLE;
    template_.x = 0;
    template_.y = 0;
  }
  return template_;
}

bool TDialog::Create() {
  if (GetHandle()) return true;
  const DialogTemplate& tmpl = PrepareTemplate();
  TWindow* parent = GetParentO();
  TModule* module = GetModule();
  HWND hwnd = CreateDialogIndirectParamA(module->GetInstance(), &tmpl,
                                         parent ? parent->GetHandle() : nullptr, StdDlgProc,
                                         reinterpret_cast<LPARAM>(this));
  if (!hwnd) throw TXOwl("cannot create dialog " + NameOf(resId_));
  if (!GetHandle()) {  // WM_INITDIALOG did not reach us
    Attach(hwnd);
    CreateChildren();
    SetupWindow();
  }
  SetFlag(wfFullyCreated);
  return true;
}

int TDialog::Execute() {
  const DialogTemplate& tmpl = PrepareTemplate();
  TWindow* parent = GetParentO();
  SetFlag(wfModalWindow);
  INT_PTR result = DialogBoxIndirectParamA(GetModule()->GetInstance(), &tmpl,
                                           parent ? parent->GetHandle() : nullptr, StdDlgProc,
                                           reinterpret_cast<LPARAM>(this));
  ClearFlag(wfModalWindow);
  return static_cast<int>(result);
}

void TDialog::Destroy(int retVal) {
  if (IsModal() && GetHandle()) {
    EndDialog(GetHandle(), retVal);
    return;
  }
  TWindow::Destroy(retVal);
}

void TDialog::CloseWindow(int retVal) {
  if (CanClose()) Destroy(retVal);
}

bool TDialog::PreProcessMsg(MSG& msg) { return GetHandle() && IsDialogMessageA(GetHandle(), &msg); }

void TDialog::CmOk() {
  if (IsFrameClient()) return;
  CloseWindow(IDOK);
}

void TDialog::CmCancel() {
  if (IsFrameClient()) {
    // As the frame's close box does, after this command has been handled.
    GetParentO()->PostMessage(WM_CLOSE);
    return;
  }
  Destroy(IDCANCEL);
}

INT_PTR TDialog::DialogFunction(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      CreateChildren();
      SetupWindow();
      return TRUE;  // the dialog manager puts the focus on the first tab stop
    case WM_COMMAND: return IsCommand(wParam, lParam) && RouteCommand(LOWORD(wParam));
    case WM_DESTROY: EvDestroy(); return FALSE;
    default: return FALSE;
  }
}

// The dialog behind a handle: a key or a command reaches the same dialog many times in a row, so
// the last one is kept rather than found with a dynamic_cast each time. It is only taken while the
// handle, which is never used again, still names the same object.
namespace {
TDialog* DialogAt(HWND hwnd) {
  static HWND lastHwnd = nullptr;
  static TWindow* lastWindow = nullptr;
  static TDialog* lastDialog = nullptr;
  TWindow* window = owl::Lookup(hwnd);
  if (window && hwnd == lastHwnd && window == lastWindow) return lastDialog;
  auto* dialog = dynamic_cast<TDialog*>(window);
  if (dialog) lastHwnd = hwnd, lastWindow = window, lastDialog = dialog;
  return dialog;
}
}  // namespace

INT_PTR CALLBACK TDialog::StdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TDialog* dialog = DialogAt(hwnd);
  if (!dialog && msg == WM_INITDIALOG) {
    dialog = reinterpret_cast<TDialog*>(lParam);
    if (dialog) dialog->Attach(hwnd);
  }
  if (!dialog) return FALSE;
  INT_PTR result = dialog->DialogFunction(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) dialog->Detach();
  return result;
}
