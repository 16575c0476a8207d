// A frame that can hold decorations (tool bars, status bars) along its edges. It holds none unless
// some are inserted.
#pragma once

#include "owl/layoutwi.h"

class TDecoratedFrame : public TLayoutWindow {
 public:
  TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd,
                  bool trackMenuSelection = false, TModule* module = nullptr);

  // The frame takes the decoration as a child object; insert before the frame is created.
  void Insert(TWindow& decoration, TLocation location = Top);
  // Kept for a status bar to show menu hints; there is no menu to track.
  bool TracksMenuSelection() const { return trackMenuSelection_; }

 private:
  bool trackMenuSelection_;
};
