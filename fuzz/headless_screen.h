// A headless 80x24 screen for the targets that need windows: installed once per process, with a
// plain top-level window class whose windows do not end the program when they close.
#pragma once

#include "drivers/headless.h"
#include "drivers/headless_test_hooks.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace fuzz {

inline drivers::HeadlessDriver& HeadlessScreen() {
  static drivers::HeadlessDriver* driver = [] {
    auto* d = new drivers::HeadlessDriver();
    win32::SetDriver(d);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FuzzTop";
    RegisterClassA(&wc);
    return d;
  }();
  return *driver;
}

inline HWND MakeTop() {
  SIZE cell = HeadlessScreen().Metrics().cell;
  return CreateWindowExA(0, "FuzzTop", "Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60 * cell.cx,
                         20 * cell.cy, nullptr, nullptr, nullptr, nullptr);
}

// A visible child at a cell position.
inline HWND MakeChild(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, int col, int row, int cols,
                      int rows, int id) {
  SIZE cell = HeadlessScreen().Metrics().cell;
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, col * cell.cx, row * cell.cy,
                         cols * cell.cx, rows * cell.cy, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Destroys every top-level window and empties the queue, so inputs do not see each other's.
inline void ClearScreen() {
  while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
    if (!DestroyWindow(top)) break;
  }
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace fuzz
