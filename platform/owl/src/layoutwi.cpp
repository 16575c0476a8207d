#include "owl/layoutwi.h"

TLayoutWindow::TLayoutWindow(TWindow* parent, const char* title, TWindow* clientWnd,
                             TModule* module)
    : TFrameWindow(parent, title, clientWnd, false, module) {}

void TLayoutWindow::AddEdgeWindow(TWindow* window, TLocation location) {
  window->SetParent(this);
  window->SetFlag(wfAutoCreate);
  edges_.push_back({window, location});
}

TSize TLayoutWindow::AreaAroundClient(TSize clientSize) const {
  TSize area = clientSize;
  for (const Edge& edge : edges_) {
    if (edge.location == Top || edge.location == Bottom) area.cy += edge.window->Attr.H;
    else area.cx += edge.window->Attr.W;
  }
  return area;
}

void TLayoutWindow::Layout() {
  if (!GetHandle()) return;
  TRect free = GetClientRect();
  for (const Edge& edge : edges_) {
    TWindow* w = edge.window;
    if (!w->GetHandle()) continue;
    switch (edge.location) {
      case Top:
        w->MoveWindow(free.left, free.top, free.Width(), w->Attr.H, true);
        free.top += w->Attr.H;
        break;
      case Bottom:
        free.bottom -= w->Attr.H;
        w->MoveWindow(free.left, free.bottom, free.Width(), w->Attr.H, true);
        break;
      case Left:
        w->MoveWindow(free.left, free.top, w->Attr.W, free.Height(), true);
        free.left += w->Attr.W;
        break;
      case Right:
        free.right -= w->Attr.W;
        w->MoveWindow(free.right, free.top, w->Attr.W, free.Height(), true);
        break;
    }
  }
  TWindow* client = GetClientWindow();
  if (client && client->GetHandle()) {
    client->MoveWindow(free.left, free.top, free.Width() > 0 ? free.Width() : 0,
                       free.Height() > 0 ? free.Height() : 0, true);
  }
}
