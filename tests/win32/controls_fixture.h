// A headless screen with one borderless top-level window at the origin, whose controls are
// placed in whole cells, and what its parent hears from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/standard_controls.h"
#include "drivers/cell_grid.h"
#include "drivers/drivers.h"
#include "msg_sequence.h"
#include "win32/driver.h"
#include "win32/utf8.h"
#include "win32/winuser.h"

namespace controls_test {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = drivers::MakeHeadlessDriver();
    win32::RegisterStandardControls();
    win32::SetDriver(driver_.get());
    cell_ = win32::CurrentMetrics().cell;
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "ControlsTestParent";
      registered = RegisterClassA(&wc) != 0;
    }
    current = this;
    parent_ = CreateWindowExA(0, "ControlsTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0,
                              80 * cell_.cx, 24 * cell_.cy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent_);
    recorder.Clear();
  }

  void TearDown() override {
    DestroyWindow(parent_);
    current = nullptr;
    win32::SetDriver(nullptr);
  }

  // A visible child control, in cells.
  HWND Make(LPCSTR cls, LPCSTR text, DWORD style, int col, int row, int cols, int rows,
            int id = 100) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, col * cell_.cx,
                           row * cell_.cy, cols * cell_.cx, rows * cell_.cy, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  // Runs the queue dry, as a program's message loop would.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  drivers::CellGrid& Grid() {
    auto* grid = dynamic_cast<drivers::CellGrid*>(win32::CurrentDriver().Screen());
    EXPECT_NE(nullptr, grid);
    return *grid;
  }
  // Paints what is pending and reads one row of the screen.
  std::string Row(int row) {
    Pump();
    UpdateWindow(parent_);
    return Grid().RowText(row);
  }
  win32::Tone ToneAt(int col, int row) { return Grid().At(col, row).tone; }
  // `count` cells of a row from `col`, painted first; ASCII characters only.
  std::string Cells(int col, int row, int count) {
    Row(row);
    std::string out;
    for (int c = col; c < col + count; ++c) {
      win32::AppendUtf8(out, Grid().At(c, row).ch);
    }
    return out;
  }

  // The screen point at the centre of a cell.
  POINT CellCentre(int col, int row) const {
    return {col * cell_.cx + cell_.cx / 2, row * cell_.cy + cell_.cy / 2};
  }
  void Click(int col, int row) {
    win32::InputMouse(WM_LBUTTONDOWN, CellCentre(col, row));
    win32::InputMouse(WM_LBUTTONUP, CellCentre(col, row));
    Pump();
  }
  void Type(const std::string& text) {
    for (char c : text) win32::InputChar(c);
    Pump();
  }
  void Key(UINT vk) {
    win32::InputKey(vk);
    Pump();
  }

  // The notification codes the parent received through WM_COMMAND from `from`, in order.
  std::vector<WORD> Notifications(HWND from) const {
    std::vector<WORD> codes;
    for (const msgseq::Recorded& r : recorder.Of(parent_)) {
      if (r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == from) {
        codes.push_back(HIWORD(r.wParam));
      }
    }
    return codes;
  }

  msgseq::Recorder recorder;
  HWND parent_ = nullptr;
  SIZE cell_{8, 16};

 private:
  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (current) current->recorder.Add(hwnd, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  static inline ControlsTest* current = nullptr;
  std::unique_ptr<win32::Driver> driver_;
};

inline std::string Text(HWND hwnd) {
  char buffer[2048] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

}  // namespace controls_test
