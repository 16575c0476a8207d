// A dialog built from a dialog template resource: modeless (Create), modal (Execute), or the client
// of a frame.
//
// As a frame's client the dialog becomes a child of the frame: its template loses the pop-up,
// caption, modal-frame, sizing-border and system-menu styles, gains WS_CHILD | WS_VISIBLE, and is
// placed at the client area's origin. Standard handling there: IDCANCEL closes the frame as its
// close box does (for the main window: the application's CanClose, destroy, the loop ends); IDOK
// does nothing, as a client has no dialog to end.
#pragma once

#include "owl/window.h"

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, TResId resId, TModule* module = nullptr);
  ~TDialog() override;

  // Creates the modeless dialog (or the frame's client). Throws TXOwl when the template is missing
  // or the dialog cannot be created.
  bool Create() override;
  // Runs the dialog modally and returns the code it ended with.
  virtual int Execute();
  void Destroy(int retVal = IDCANCEL) override;
  void CloseWindow(int retVal = IDCANCEL) override;
  bool PreProcessMsg(MSG& msg) override;
  // The dialog procedure's work, once the object is bound to its window.
  virtual INT_PTR DialogFunction(UINT msg, WPARAM wParam, LPARAM lParam);

  bool IsFrameClient() const;
  bool IsModal() const { return IsFlagSet(wfModalWindow); }

  void CmOk();
  void CmCancel();

  DECLARE_RESPONSE_TABLE(TDialog);

 protected:
  static INT_PTR CALLBACK StdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  const DialogTemplate& PrepareTemplate();

  TResId resId_;
  DialogTemplate template_{};  // the copy the window is created from
};
