// The terminal: curses sets it up, gives it back and tells what it can do (its terminal
// description); what was typed is read and the rows of cells are written here, by those
// capabilities. The only header whose implementation includes curses; nothing of curses shows
// through it.
#pragma once

#include <signal.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input_parser.h"
#include "key_decoder.h"
#include "palette.h"
#include "win32/driver.h"

namespace drivers::terminal {

struct DrawCell {
  char32_t ch = U' ';
  win32::Tone tone = win32::Tone::Desktop;
  bool focus = false;  // inside the focus mark
};

class CursesTerminal {
 public:
  // Null, with the reason in *why, when standard input or output is not a terminal, TERM names
  // no description or one without cursor addressing, or curses cannot start on it.
  static std::unique_ptr<CursesTerminal> Open(std::string* why);
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  int Cols() const;  // what is drawn on: the terminal's size, within kMostCols x kMostRows
  int Rows() const;
  int ReportedCols() const { return reportedCols_; }  // the terminal's size as it says
  int ReportedRows() const { return reportedRows_; }
  int InputFd() const { return 0; }
  bool Colour() const { return colour_; }
  // The focused control's cells cannot be told by an attribute alone (no colours, NO_COLOR, or
  // a terminal that cannot underline coloured cells): the cell look marks it with characters.
  bool FocusBrackets() const { return focusBrackets_; }
  bool Unicode() const { return unicode_; }

  // Everything typed so far, without waiting beyond curses' escape delay, and a Resize key when
  // the terminal changed size. waiting: poll said the terminal has input, so the first read
  // cannot block; without it nothing is read.
  std::vector<TermRead> ReadAvailable(bool waiting);
  // A change of the terminal's size writes a byte to notifyFd (the driver's signal pipe) and is
  // reported by the next ReadAvailable.
  void WatchResize(int notifyFd);

  void DrawRow(int row, int col, std::span<const DrawCell> cells);  // from column col on
  // UTF-8 text on the bottom row, over whatever is there.
  void DrawNote(std::string_view text, win32::Tone tone);
  void ShowCaret(std::optional<std::pair<int, int>> cell);  // col, row; hidden when empty
  // Where the cursor rests, hidden, while no caret shows (col, row; anywhere when empty).
  void RestCursor(std::optional<std::pair<int, int>> cell);
  // Sends what was drawn since the last update, in one write, the caret last.
  void Update();
  // Clears the screen for the driver to draw all of it again (Ctrl-L).
  void Redraw();

  // Job control: gives the terminal back and stops the process; returns once it is continued.
  void Suspend();
  // Takes the terminal again, cleared for the driver to draw all of it again; true when its
  // size changed meanwhile.
  bool Resume();
  // Gives the terminal back for good; later calls do nothing.
  void End();

 private:
  CursesTerminal() = default;
  void Start();
  void NoFlowControl();
  void SaveExitBytes();
  void MakeParser();
  void ClaimInput();    // bracketed paste and drags on
  void ReleaseInput();  // and off
  void CatchResize();
  void ReleaseResize();
  void MakeLooks();
  void MoveTo(int row, int col);
  void ChangePen(int look);
  void Send();
  void Forget();
  bool TakeNewSize();
  bool ReadSize();
  void ShrinkCursesScreens();
  void GrowCursesScreens();
  std::vector<TermRead> CursesRead(bool waiting);

  struct Screen;  // curses' SCREEN, kept opaque here
  Screen* screen_ = nullptr;
  bool colour_ = false;
  bool unicode_ = false;
  bool caretOn_ = false;
  bool focusBrackets_ = false;
  unsigned long focusAttr_ = 0;  // a curses attr_t
  bool ended_ = false;
  int reportedCols_ = 0;
  int reportedRows_ = 0;
  int cols_ = 0;  // what is drawn on
  int rows_ = 0;
  bool shrunk_ = false;                  // curses' screens are one cell while it has nothing to do
  std::unique_ptr<InputParser> parser_;  // null where curses reads the input
  // The output: curses sets the terminal up and gives it back; the frames are written here.
  std::string out_;  // not yet sent
  // Each tone, without and with the focus: its attributes (bold, dim, reverse, underline) and
  // colours (-1 without).
  struct Pen {
    unsigned attrs = 0;
    int fg = -1, bg = -1;
  };
  static constexpr int kAttrCount = 4;
  Pen pens_[kToneCount * 2];
  std::string attrOn_[kAttrCount], fore_[8], back_[8];
  std::string sgr0_, move_, clear_, showCaret_, hideCaret_, acsOn_, acsOff_;
  char acsChar_[128] = {};  // what draws each line-drawing letter in the alternate set
  bool moveKeepsLook_ = false;
  bool scrollsAtCorner_ = false;
  int pen_ = -1;                          // the look the terminal draws with; -1: unknown
  int atRow_ = -1, atCol_ = -1;           // where the cursor is; -1: unknown
  std::pair<int, int> caret_ = {-1, -1};  // col, row asked for; -1: hidden
  std::pair<int, int> rest_ = {-1, -1};   // col, row to rest on without a caret; -1: anywhere
  bool resizeWatched_ = false;
  struct sigaction resizeBefore_ = {};
};

}  // namespace drivers::terminal
