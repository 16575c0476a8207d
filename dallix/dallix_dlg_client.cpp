#include "dallix_dlg_client.h"

#include <trevolo.h>

namespace {
enum : int { IdList = 102 };
}

DEFINE_RESPONSE_TABLE1(TDallixDlgClient, TDialog)
  EV_COMMAND(IDOK, CmListPorts),
END_RESPONSE_TABLE;

TDallixDlgClient::~TDallixDlgClient() { Destroy(IDCANCEL); }

void TDallixDlgClient::CmListPorts() {
  char line[256];
  SendDlgItemMessageA(GetHandle(), IdList, LB_RESETCONTENT, 0, 0);
  for (short n = 1; n <= 3; ++n) {
    WORD address = static_cast<WORD>(GetDallixAddress(static_cast<WORD>(n)));
    DWORD state = GetLastState(nullptr);
    // A port with an address is listed whatever the state says.
    if (address) wsprintfA(line, "LPT %d: %3xH", n, address);
    else if (state) wsprintfA(line, "LPT %d: Error", n);
    else wsprintfA(line, "LPT %d: absent", n);
    SendDlgItemMessageA(GetHandle(), IdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
}
