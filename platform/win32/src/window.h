// The window object behind an HWND, and the table that maps handles to windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/winuser.h"

namespace win32::core {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

// What the dialog manager keeps for a dialog beside its window.
struct DialogState {
  WORD defId = 0;
  HWND focus = nullptr;  // the control that had the focus last
  HFONT font = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  INT_PTR cancelResult = IDCANCEL;  // what a close request from outside ends a modal loop with
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first (creation order for dialog controls)
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::string text;
  HICON icons[2] = {};  // WM_SETICON's ICON_SMALL and ICON_BIG
  RECT rect{};    // in the parent's client coordinates; screen coordinates for top-level windows
  RECT insets{};  // the non-client thickness on each side
  RECT normal{};  // where a minimised window goes back to when it is restored
  int iconSlot = -1;          // a minimised top-level window's place on the desktop's bottom row
  bool defaultPlace = false;  // a top-level window made at CW_USEDEFAULT that nobody moved since
  bool placed = false;        // ... and given its default place on the screen as it is now
  std::vector<unsigned char> extra;
  // Painting state: the client part still to repaint, in client coordinates.
  bool needsPaint = false;
  bool erase = false;
  bool ncDirty = false;
  RECT update{};
  // The last area this window invalidated whose damage reached everything painted after it, and
  // when; it holds until a validation, an exposure or a change of the tree (paint.cpp).
  RECT spread{};
  uint64_t spreadStamp = 0;
  bool destroying = false;
  std::unique_ptr<DialogState> dialog;
};

// Null for a null, stale, destroyed or foreign handle; never dereferences the handle.
Window* Peek(HWND hwnd);
// As Peek, and sets ERROR_INVALID_WINDOW_HANDLE when the handle is not a window.
Window* Lookup(HWND hwnd);

HWND AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(HWND hwnd);

// Top-level windows in z-order, topmost first.
std::vector<HWND>& TopLevels();

// The children (or, for null, the top-level windows) in z-order.
std::vector<HWND>* SiblingsOf(const Window& w);

// A new window goes to the bottom of its parent's children (creation order), a new top-level
// window to the top; both say the tree changed.
void LinkWindow(Window& w);
void UnlinkWindow(const Window& w);

// Counts the changes to what the paint order is made of (parents, z-order, shown, hidden and
// minimised windows), so what is derived from it is kept until it changes.
unsigned TreeGeneration();
void TreeChanged();

}  // namespace win32::core
