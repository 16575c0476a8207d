// Message dispatch: a sent message calls the window's procedure at once, on the same thread; a
// dispatched one is a posted message handed to its procedure by the message loop.
#include "core.h"

namespace win32::core {
namespace {

struct CallKind {
  explicit CallKind(bool posted) : saved(Ui().postedTop) { Ui().postedTop = posted; }
  ~CallKind() { Ui().postedTop = saved; }
  bool saved;
};

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

namespace win32 {
bool InPostedMessage() { return Ui().postedTop; }
}  // namespace win32

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Lookup(hwnd);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  CallKind kind(false);
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  Window* w = Lookup(msg->hwnd);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  CallKind kind(true);
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Every message comes from the same thread.
BOOL InSendMessage() { return FALSE; }
