// Turns what the terminal sent, split into characters, keys and mouse reports (by the input
// parser, or by curses where curses reads the input), into the events the window core takes.
// Pure, so the tables of sequences can be tested without a terminal.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win32/types.h"

namespace drivers::terminal {

// The keys the terminal description names, named rather than numbered so nothing here needs
// curses.
enum class TermKey : unsigned char {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Backspace,
  Enter,
  BackTab,  // Shift-Tab
  ShiftUp,
  ShiftDown,
  ShiftLeft,
  ShiftRight,
  ShiftHome,
  ShiftEnd,
  ShiftInsert,  // the edit's paste
  ShiftDelete,  // cut
  CtrlInsert,   // copy
  Function,     // F1..F63; terminfo numbers F49..F60 as Alt+F1..F12
  Resize,
  Other,
};

// Mouse report bits, as read from the terminal; several may come in one report.
enum MouseBits : unsigned {
  kLeftDown = 1u << 0,
  kLeftUp = 1u << 1,
  kLeftClick = 1u << 2,
  kLeftDouble = 1u << 3,
  kWheelUp = 1u << 4,
  kWheelDown = 1u << 5,
  kLeftDrag = 1u << 6,  // the pointer moved with the left button held
};

struct TermRead {
  enum class Kind : unsigned char { Char, Key, Mouse, Paste };
  Kind kind = Kind::Char;
  char32_t ch = 0;               // Char
  TermKey key = TermKey::Other;  // Key
  int fn = 0;                    // Key Function: its number
  int col = 0, row = 0;          // Mouse: the cell
  unsigned buttons = 0;          // Mouse: MouseBits
  std::u32string text;           // Paste: what came between the bracketed paste's marks

  static TermRead Char(char32_t c) { return {Kind::Char, c}; }
  static TermRead Key(TermKey k, int n = 0) { return {Kind::Key, 0, k, n}; }
  static TermRead Mouse(int c, int r, unsigned b) {
    return {Kind::Mouse, 0, TermKey::Other, 0, c, r, b};
  }
  static TermRead Paste(std::u32string t) {
    return {Kind::Paste, 0, TermKey::Other, 0, 0, 0, 0, std::move(t)};
  }
};

struct TermEvent {
  enum class Kind : unsigned char { Key, Char, Mouse, Close, Resize, Paste };
  Kind kind = Kind::Key;
  UINT vk = 0;         // Key
  bool shift = false;  // Key
  char ch = 0;         // Char
  // Mouse: WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_MOUSEWHEEL
  UINT message = 0;
  int col = 0, row = 0;
  int wheel = 0;                   // Mouse wheel: +WHEEL_DELTA away from the user
  bool ctrl = false, alt = false;  // Key
  std::string text;                // Paste: in the programs' code page

  static TermEvent Key(UINT v, bool s = false) { return {Kind::Key, v, s}; }
  static TermEvent Chord(UINT v, bool s, bool c, bool a) {
    return {Kind::Key, v, s, 0, 0, 0, 0, 0, c, a};
  }
  static TermEvent Char(char c) { return {Kind::Char, 0, false, c}; }
  static TermEvent Mouse(UINT m, int c, int r, int w = 0) {
    return {Kind::Mouse, 0, false, 0, m, c, r, w};
  }
  static TermEvent Close() { return {Kind::Close}; }
  static TermEvent Resize() { return {Kind::Resize}; }
  static TermEvent Paste(std::string t) {
    return {Kind::Paste, 0, false, 0, 0, 0, 0, 0, false, false, std::move(t)};
  }
  bool operator==(const TermEvent&) const = default;
};

// Decodes one batch: everything that was waiting when the driver read. An Esc is a key of its own
// only when nothing followed it in the batch (the escape delay has already been waited); Esc
// followed by F4 is Alt+F4, followed by Backspace Alt+Backspace (the edit's undo). Ctrl+X, Ctrl+V
// and, where they reach the program rather than raising signals, Ctrl+C and Ctrl+Z are the
// edit's keys. A bracketed paste is one paste of its text. Other Alt chords and escape sequences
// curses did not know are dropped rather than typed into a field.
std::vector<TermEvent> Decode(std::span<const TermRead> reads);

}  // namespace drivers::terminal
