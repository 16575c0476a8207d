// Turns a key the X server reported (its keysym, the modifiers held, and the text the input method
// made of it) into what the window core takes: a virtual key, or characters typed in the
// program's code page. Pure, so the table of keys can be tested without an X server.
#pragma once

#include <string_view>
#include <vector>

#include "win32/types.h"

namespace drivers::x11 {

// X's modifier bits, as in an XKeyEvent's state; named here so callers need no X header.
enum KeyModifiers : unsigned {
  kShiftMask = 1u << 0,
  kControlMask = 1u << 2,
  kAltMask = 1u << 3,  // Mod1
};

struct KeyInput {
  unsigned long keysym = 0;
  unsigned state = 0;     // KeyModifiers
  std::string_view text;  // UTF-8, as Xutf8LookupString gave it
};

struct KeyEvent {
  enum class Kind : unsigned char { Key, Char };
  Kind kind = Kind::Key;
  UINT vk = 0;  // Key
  bool shift = false, ctrl = false, alt = false;
  char ch = 0;  // Char: a byte of code page 1252

  static KeyEvent Key(UINT v, bool s = false, bool c = false, bool a = false) {
    return {Kind::Key, v, s, c, a};
  }
  static KeyEvent Char(char c) { return {Kind::Char, 0, false, false, false, c}; }
  bool operator==(const KeyEvent&) const = default;
};

// Nothing for a modifier alone, a dead key, or text the code page cannot hold.
std::vector<KeyEvent> MapKey(const KeyInput& key);

}  // namespace drivers::x11
