// The display driver for a text terminal: the window core paints into a character grid, Flush
// writes the cells that changed since the last frame, and what the user types or clicks goes to
// the queue. Below the grid (the desktop), when the terminal has a row to spare, a line says which
// machine the ports are on and what the keys do.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "curses_terminal.h"
#include "drivers/cell_grid.h"
#include "key_decoder.h"
#include "status_line.h"
#include "win32/double_click.h"
#include "win32/driver.h"

namespace drivers::terminal {

class TerminalDriver : public win32::Driver {
 public:
  explicit TerminalDriver(std::unique_ptr<CursesTerminal> terminal);
  ~TerminalDriver() override;

  win32::DisplayMetrics Metrics() const override;
  SIZE ScreenSize() const override;
  POINT DefaultPlace(SIZE window) const override;
  void WindowChanged(HWND window, const win32::TopWindowState& state) override;
  void WindowDestroyed(HWND window) override;
  void FocusChanged(const win32::FocusFacts& facts) override { focus_ = facts; }
  void PortMachine(const char* backend, const char* machineFile, const char* chosen) override;
  win32::Canvas* Screen() override { return &grid_; }
  void Flush() override;
  bool WaitForInput(int timeoutMs) override;
  void Shutdown() override;
  void EmergencyRestore() override;

 private:
  bool DeliverPending();
  void HangUp();
  bool WaitAfterHangUp(int timeoutMs);
  void ShowStderr();
  void Deliver(const TermEvent& event);
  void Resized();
  void Suspend();
  void DrawChanged(int row);
  void Forget(int row);
  void RepaintAll();
  bool PlaceStatusLine();
  void DrawBottomLine();
  void PlaceCaret();
  RECT WindowsExtent() const;
  StatusFacts Facts() const;
  int DesktopRows(bool line) const;

  std::unique_ptr<CursesTerminal> terminal_;
  CellGrid grid_;
  win32::DoubleClick clicks_;
  int suspendPipe_[2] = {-1, -1};
  int stderrFd_ = -1;              // readable when standard error has new text
  std::string message_;            // its last line, shown on the bottom row until a key
  std::deque<TermEvent> pending_;  // read but not yet handed to the queue
  std::vector<Cell> shown_;        // what was last drawn of each grid cell
  std::string note_;               // the too-small line shown now
  std::string bottom_;             // what the bottom line shows now
  std::string machine_;            // which machine the ports are on
  win32::FocusFacts focus_;        // what the keys do where the focus is
  struct Shown {
    HWND hwnd;
    RECT rect;  // screen pixels
  };
  std::vector<Shown> windows_;  // the visible top-level windows, as the core last said
  bool line_ = false;           // the bottom line has its row below the desktop
  bool repaintAll_ = false;     // the next flush draws every row
  bool resizeDue_ = false;      // the bottom line came or went: the next wait hands the size over
  uint64_t lastFrameMs_ = 0;
  bool shut_ = false;
  bool hungUp_ = false;
  uint64_t hungUpAt_ = 0;  // when the terminal hung up, or the last hang-up was raised
};

}  // namespace drivers::terminal
