// Zorvane's dialog: times single-byte reads of one port with fast mode off, then on.
#pragma once

#include <owl/dialog.h>

class TZorvaneDlgClient : public TDialog {
 public:
  TZorvaneDlgClient(TWindow* parent, TResId resId, TModule* module)
      : TDialog(parent, resId, module) {}
  ~TZorvaneDlgClient() override;

  void CmNormalTest();
  void CmFastTest();

  DECLARE_RESPONSE_TABLE(TZorvaneDlgClient);
};
