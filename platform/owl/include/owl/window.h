// A window object: wraps one window of the window core, owns its child objects, and dispatches the
// commands that reach it through response tables.
//
// Where a command goes: WM_COMMAND for a command (a menu or accelerator, a button's BN_CLICKED) is
// looked up with Find on the window that received it, then on each parent object in turn, then on
// the application. The first handler found runs; other control notifications are not commands.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "owl/eventhan.h"
#include "owl/geometry.h"
#include "owl/module.h"

class TApplication;

// Window flags, with the class library's values.
enum TWindowFlag : UINT {
  wfAlias = 0x0001,
  wfAutoCreate = 0x0002,  // created with its parent
  wfFromResource = 0x0004,
  wfShrinkToClient = 0x0008,  // a frame sizes itself around its client when set up
  wfMainWindow = 0x0010,
  wfFullyCreated = 0x0020,  // Create has run SetupWindow
  wfModalWindow = 0x2000,
};

// What the window is created with. Id is a child's control id; Param is kept for the window's own
// use (the creation parameter carries the object itself).
struct TWindowAttr {
  DWORD Style = WS_CHILD | WS_VISIBLE;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  int Id = 0;
  LPVOID Param = nullptr;
};

class TWindow : public TEventHandler {
 public:
  TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  ~TWindow() override;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;

  HWND GetHandle() const { return handle_; }
  operator HWND() const { return handle_; }
  // The object of a window this library created, or null.
  static TWindow* FromHandle(HWND hwnd);

  TWindow* GetParentO() const { return parent_; }
  void SetParent(TWindow* parent);
  const std::vector<TWindow*>& Children() const { return children_; }
  // The application of the main window this window belongs to (null outside any).
  TApplication* GetApplication() const;
  void SetApplication(TApplication* app) { app_ = app; }
  // The module given, else the parent's, else the global ::Module.
  TModule* GetModule() const;

  const char* GetCaption() const { return title_.c_str(); }
  void SetCaption(const char* title);

  void SetFlag(UINT mask) { flags_ |= mask; }
  void ClearFlag(UINT mask) { flags_ &= ~mask; }
  bool IsFlagSet(UINT mask) const { return (flags_ & mask) == mask; }

  // Creates the window, then the child objects flagged wfAutoCreate, then runs SetupWindow. Throws
  // TXOwl when the window cannot be created.
  virtual bool Create();
  // The window exists and its auto-create children too: the place for a class's set-up.
  virtual void SetupWindow();
  // The window is being destroyed.
  virtual void CleanupWindow() {}
  virtual void Destroy(int retVal = 0);
  // Asks CanClose (the application's, for the main window) and destroys the window if allowed.
  virtual void CloseWindow(int retVal = 0);
  // True when every child can close.
  virtual bool CanClose();
  // A chance to take a queued message before it is translated and dispatched.
  virtual bool PreProcessMsg(MSG& msg);
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

  bool ShowWindow(int cmdShow);
  void UpdateWindow();
  void GetWindowRect(TRect& rect) const;
  TRect GetWindowRect() const;
  void GetClientRect(TRect& rect) const;
  TRect GetClientRect() const;
  bool SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags);
  bool MoveWindow(int x, int y, int w, int h, bool repaint = false);
  UINT GetDlgItemInt(int childId, bool* translated = nullptr, bool isSigned = true) const;
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Runs the handler that a command id reaches (see the top of this file); false when none does.
  bool RouteCommand(UINT id);

 protected:
  // The window class CreateWindowExA is given; the library registers it on first use.
  virtual LPCSTR GetClassName() const;
  virtual void CreateChildren();
  virtual void EvClose();
  virtual void EvDestroy();
  virtual void EvSize(UINT sizeType, int width, int height);
  virtual void EvSetFocus(HWND lost);
  LRESULT DefaultProcessing(UINT msg, WPARAM wParam, LPARAM lParam);

  // Binds the object to its window, or lets go of it once the window is gone.
  void Attach(HWND hwnd);
  void Detach();

  static bool IsCommand(WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  void RemoveChild(TWindow* child);

  HWND handle_ = nullptr;
  TWindow* parent_ = nullptr;
  std::vector<TWindow*> children_;
  std::string title_;
  TModule* module_ = nullptr;
  TApplication* app_ = nullptr;
  UINT flags_ = wfAutoCreate;
};
