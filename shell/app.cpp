#include "app.h"

#include "frame.h"

DEFINE_RESPONSE_TABLE1(SHELL_APP, TApplication)
  EV_COMMAND(2009, CmAbout),
END_RESPONSE_TABLE;

void SHELL_APP::InitMainWindow() {
  if (nCmdShow != SW_HIDE && nCmdShow != SW_SHOWMINNOACTIVE) nCmdShow = SW_SHOWNORMAL;

  TSDIDecFrame* frame = new TSDIDecFrame(nullptr, GetName(), nullptr, true, nullptr);
  frame->SetFlag(wfShrinkToClient);
  frame->Attr.Style |= WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  frame->Attr.Style &= ~(WS_CHILD | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  frame->SetIcon(this, 1001);
  frame->SetIconSm(this, 1001);
  SetMainWindow(frame);
}

void SHELL_APP::CmAbout() {}
