// The main window: a decorated frame whose whole client area is the program's dialog.
#pragma once

#include <owl/decframe.h>

class TSDIDecFrame : public TDecoratedFrame {
 public:
  TSDIDecFrame(TWindow* parent, const char* title, TWindow* client, bool trackMenuSelection,
               TModule* module);
  ~TSDIDecFrame() override {}

  void SetupWindow() override;
};
