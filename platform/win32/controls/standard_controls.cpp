#include "controls/standard_controls.h"

#include "controls.h"
#include "win32/winuser.h"

namespace win32 {
namespace {

void Register(LPCSTR name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

void RegisterStandardControls() {
  static const bool registered = [] {
    Register(WC_BUTTONA, ButtonProc);
    Register(WC_STATICA, StaticProc);
    Register(WC_EDITA, EditProc);
    Register(WC_LISTBOXA, ListBoxProc);
    return true;
  }();
  (void)registered;
}

}  // namespace win32
