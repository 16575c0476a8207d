// Dallix's dialog: on OK, lists the base addresses of LPT1 to LPT3.
#pragma once

#include <owl/dialog.h>

class TDallixDlgClient : public TDialog {
 public:
  TDallixDlgClient(TWindow* parent, TResId resId, TModule* module)
      : TDialog(parent, resId, module) {}
  ~TDallixDlgClient() override;

  void CmListPorts();

  DECLARE_RESPONSE_TABLE(TDallixDlgClient);
};
