// The terminal behind curses: set-up and restore, reading what was typed, writing rows of cells.
// The only header whose implementation includes curses; nothing of curses shows through it.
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

  int Cols() const;
  int Rows() const;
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
  // reported by the next ReadAvailable. Where curses reads the input, curses reports it.
  void WatchResize(int notifyFd);

  void DrawRow(int row, int col, std::span<const DrawCell> cells);  // from column col on
  // UTF-8 text on the bottom row, over whatever is there.
  void DrawNote(std::string_view text, win32::Tone tone);
  void ShowCaret(std::optional<std::pair<int, int>> cell);  // col, row; hidden when empty
  void Update();
  // Draws the whole screen again, whatever curses believes is on it (Ctrl-L).
  void Redraw();

  // Job control: gives the terminal back and stops the process; returns once it is continued.
  void Suspend();
  // Takes the terminal again with everything redrawn; true when its size changed meanwhile.
  bool Resume();
  // Gives the terminal back for good; later calls do nothing.
  void End();

 private:
  CursesTerminal() = default;
  void Start();
  void SaveExitBytes();
  void MakeParser();
  bool TakeNewSize();
  std::vector<TermRead> CursesRead(bool waiting);

  struct Screen;  // curses' SCREEN, kept opaque here
  Screen* screen_ = nullptr;
  bool colour_ = false;
  bool unicode_ = false;
  bool caretOn_ = false;
  bool focusBrackets_ = false;
  unsigned long focusAttr_ = 0;  // a curses attr_t
  bool ended_ = false;
  std::unique_ptr<InputParser> parser_;  // null where curses reads the input
  bool resizeWatched_ = false;
  struct sigaction resizeBefore_ = {};
};

}  // namespace drivers::terminal
