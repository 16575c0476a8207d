// Kestrin's dialog: one port read or write per press, each logged with the library's state text.
#pragma once

#include <owl/dialog.h>

class TKestrinDlgClient : public TDialog {
 public:
  TKestrinDlgClient(TWindow* parent, TResId resId, TModule* module)
      : TDialog(parent, resId, module) {}
  ~TKestrinDlgClient() override;

  bool Create() override;

  void CmRead();
  void CmWrite();

  DECLARE_RESPONSE_TABLE(TKestrinDlgClient);
};
