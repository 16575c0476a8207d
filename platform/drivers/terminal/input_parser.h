// Turns the bytes the terminal sent into characters, named keys and mouse reports, by the key
// sequences its terminal description lists, the way curses' keypad mode does, but on a whole
// read at once: a typed key costs the driver one read. Pure, so the sequences can be tested and
// fuzzed without a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "key_decoder.h"

namespace drivers::terminal {

// One key the terminal description names, and what the terminal sends for it.
struct KeySequence {
  std::string bytes;
  TermKey key = TermKey::Other;
  int fn = 0;  // TermKey::Function: its number
};

class InputParser {
 public:
  // A bracketed paste (xterm's ESC [ 200 ~ ... ESC [ 201 ~) is one Paste of its text.
  // mouse: the terminal reports the mouse (curses turned it on), in the SGR form (ESC [ < b ; x
  // ; y M or m) or the older one of three bytes after ESC [ M. unicode: the bytes are UTF-8, else
  // each byte from 0x80 on is the character of that number.
  InputParser(std::vector<KeySequence> keys, bool mouse, bool unicode);

  // Decodes `bytes` after whatever an earlier call kept. What could still become a key, a mouse
  // report or a character once more bytes come (an Esc, the start of a sequence or of a UTF-8
  // character) is kept for the next call.
  void Feed(std::string_view bytes, std::vector<TermRead>* out);
  // True while something is kept: the caller waits the escape delay for the rest, then calls
  // Finish.
  bool Holding() const { return !held_.empty() || pasting_; }
  // Nothing more came in time: what was kept is decoded as it stands (an Esc on its own is the
  // Esc key).
  void Finish(std::vector<TermRead>* out);

  // The longest sequence kept at most: longer input that still matches nothing is given out.
  static constexpr size_t kMostHeld = 64;
  // The most of one bracketed paste kept (a field holds 32767 characters at most).
  static constexpr size_t kMostPasted = 65536;

 private:
  enum class Match { None, Partial, Whole };
  // Decodes from held_[at]; returns how many bytes it took, 0 when it needs more.
  size_t One(size_t at, bool final, std::vector<TermRead>* out);
  size_t Key(std::string_view rest, bool final, std::vector<TermRead>* out, Match* match) const;
  size_t MouseReport(std::string_view rest, bool final, std::vector<TermRead>* out, Match* match);
  size_t Character(std::string_view rest, bool final, std::vector<TermRead>* out) const;
  size_t Pasted(std::string_view rest, std::vector<TermRead>* out);
  void Run(bool final, std::vector<TermRead>* out);

  std::vector<KeySequence> keys_;
  bool startsKey_[256] = {};  // a key's sequence begins with this byte
  bool mouse_;
  bool unicode_;
  bool leftDown_ = false;  // the older mouse report does not say which button went up
  std::string held_;
  bool pasting_ = false;  // inside a bracketed paste
  std::string pasted_;    // what came of it so far
};

}  // namespace drivers::terminal
