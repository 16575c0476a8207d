// A frame: a top-level window around one client window, with its icons.
//
// The client fills the frame's client area, and WM_SIZE keeps it so. With wfShrinkToClient the
// frame instead sizes itself, when set up, so that its client area is exactly the client's size.
#pragma once

#include "owl/window.h"

class TFrameWindow : public TWindow {
 public:
  // The client becomes a child object of the frame (the frame deletes it) and is created with it.
  TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
               bool shrinkToClient = false, TModule* module = nullptr);

  TWindow* GetClientWindow() const { return client_; }
  // Returns the previous client, which the caller then owns.
  virtual TWindow* SetClientWindow(TWindow* client);

  // The large and small icons, loaded from the module (null: the frame's) and sent with
  // WM_SETICON as soon as the window exists.
  bool SetIcon(TModule* module, TResId id);
  bool SetIconSm(TModule* module, TResId id);

  void SetupWindow() override;

 protected:
  void EvSize(UINT sizeType, int width, int height) override;
  void EvSetFocus(HWND lost) override;
  // Places the client (and whatever else the frame holds) in the client area.
  virtual void Layout();
  // The client area needed to show a client of this size.
  virtual TSize AreaAroundClient(TSize clientSize) const { return clientSize; }

 private:
  struct Icon {
    TModule* module = nullptr;
    LPCSTR name = nullptr;
  };
  void SendIcon(const Icon& icon, WPARAM which);
  void ShrinkToClient();

  TWindow* client_ = nullptr;
  Icon icon_;
  Icon iconSm_;
};
