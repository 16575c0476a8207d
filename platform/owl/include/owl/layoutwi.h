// A frame that lays out windows along its edges, its client in what remains. The class library
// mixes this in through virtual bases; one chain serves here: TFrameWindow, TLayoutWindow,
// TDecoratedFrame.
#pragma once

#include <vector>

#include "owl/framewin.h"

class TLayoutWindow : public TFrameWindow {
 public:
  enum TLocation { Top, Bottom, Left, Right };

  TLayoutWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
                TModule* module = nullptr);

 protected:
  // An edge window: a child object of this one, its thickness its Attr.H (top, bottom) or Attr.W
  // (left, right), placed in the order added.
  void AddEdgeWindow(TWindow* window, TLocation location);
  void Layout() override;
  TSize AreaAroundClient(TSize clientSize) const override;

 private:
  struct Edge {
    TWindow* window;
    TLocation location;
  };
  std::vector<Edge> edges_;
};
