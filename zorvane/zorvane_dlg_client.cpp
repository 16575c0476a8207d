#include "zorvane_dlg_client.h"

#include <trevolo.h>

#include <owl/applicat.h>

namespace {
enum : int {
  IdNormalMode = 101,
  IdFastMode = 102,
  IdAddress = 104,
  IdCount = 106,
  IdNormalResult = 107,
  IdFastResult = 108,
};
}  // namespace

DEFINE_RESPONSE_TABLE1(TZorvaneDlgClient, TDialog)
  EV_COMMAND(IdNormalMode, CmNormalTest), EV_COMMAND(IdFastMode, CmFastTest),
END_RESPONSE_TABLE;

TZorvaneDlgClient::~TZorvaneDlgClient() { Destroy(IDCANCEL); }

void TZorvaneDlgClient::CmNormalTest() {
  char state[32];
  char result[256];

  SetZorvane(0);
  int address = static_cast<int>(GetDlgItemInt(IdAddress, nullptr, true));
  int count = static_cast<int>(GetDlgItemInt(IdCount, nullptr, true));
  Inp(address);  // untimed: the cost of a first access stays out of the measurement
  if (GetLastState(state)) {
    GetApplication()->MessageBox(GetHandle(), state, nullptr, MB_OK | MB_ICONSTOP);
    return;
  }

  DWORD start = timeGetTime();
  for (int i = 0; i < count; ++i) Inp(address);
  DWORD elapsed = timeGetTime() - start;

  wsprintfA(result, "Normal mode time cost: %dms", static_cast<int>(elapsed));
  SetDlgItemTextA(GetHandle(), IdNormalResult, result);
}

void TZorvaneDlgClient::CmFastTest() {
  char state[32];
  char result[256];

  if (!IsWinNT()) {
    GetApplication()->MessageBox(
        GetHandle(), "Fast mode is designed for Windows NT/2000/XP, not Windows 95/98/Me.", nullptr,
        MB_OK | MB_ICONSTOP);
    return;
  }
  SetZorvane(1);
  int address = static_cast<int>(GetDlgItemInt(IdAddress, nullptr, true));
  int count = static_cast<int>(GetDlgItemInt(IdCount, nullptr, true));
  EnablePorts(address, address);
  if (GetLastState(state)) {
    GetApplication()->MessageBox(GetHandle(), state, nullptr, MB_OK | MB_ICONSTOP);
    return;
  }
  Inp(address);

  DWORD start = timeGetTime();
  for (int i = 0; i < count; ++i) Inp(address);
  DWORD elapsed = timeGetTime() - start;

  DisablePorts(address, address);
  wsprintfA(result, "Fast mode time cost: %dms", static_cast<int>(elapsed));
  SetDlgItemTextA(GetHandle(), IdFastResult, result);
}
