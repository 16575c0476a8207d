// The headless driver: the null driver plus a character grid to paint on, recorded message boxes
// and input injection. Tests construct it directly; the process entry gets it from
// MakeHeadlessDriver(), which also reads an input script named by TREVOLO_HEADLESS_INPUT.
#pragma once

#include <string>
#include <vector>

#include "drivers/cell_grid.h"
#include "win32/driver.h"

namespace drivers {

struct RecordedMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

class HeadlessDriver : public win32::Driver {
 public:
  explicit HeadlessDriver(int cols = 80, int rows = 24);

  win32::DisplayMetrics Metrics() const override;
  SIZE ScreenSize() const override;
  win32::Canvas* Screen() override { return &grid_; }
  bool WaitForInput(int timeoutMs) override;
  // Records the box and answers with its first button: IDOK, or IDYES for MB_YESNO.
  bool AnswerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* result) override;

  CellGrid& Grid() { return grid_; }
  // What the screen shows, as text (see CellGrid::Text).
  std::string ScreenText() const { return grid_.Text(); }
  const std::vector<RecordedMessageBox>& MessageBoxes() const { return boxes_; }
  void ClearMessageBoxes() { boxes_.clear(); }

  // Whole-program use: message boxes are also printed to standard error.
  void EchoMessageBoxes(bool on) { echo_ = on; }
  // The input script, one event a line (see the README of the headless driver in headless.cpp).
  void SetScript(std::vector<std::string> lines) {
    script_ = std::move(lines);
    next_ = 0;
  }
  // False, with the reason in *error, when the file cannot be read or is not a regular file of
  // at most 1 MiB.
  bool LoadScript(const std::string& path, std::string* error = nullptr);
  // Carries out one script line; false (with a message on standard error) for a bad line.
  bool RunLine(const std::string& line, size_t lineNumber = 0);

 private:
  CellGrid grid_;
  std::vector<RecordedMessageBox> boxes_;
  std::vector<std::string> script_;
  size_t next_ = 0;
  bool echo_ = false;
};

}  // namespace drivers
