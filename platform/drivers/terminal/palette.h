// How each kind of drawing looks on a terminal: colour pairs where the terminal has colours (a
// blue-grey dialog look), attributes alone where it has none, chosen so that a pressed, default
// or selected thing still stands out. No curses here: colours are the ANSI numbers curses uses.
#pragma once

#include "win32/driver.h"

namespace drivers::terminal {

enum Colour : unsigned char { kBlack, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };

enum Attr : unsigned char {
  kPlain = 0,
  kBold = 1u << 0,
  kReverse = 1u << 1,
  kDim = 1u << 2,
  kUnderline = 1u << 3,
};

struct Look {
  Colour fg = kWhite;
  Colour bg = kBlack;
  unsigned char attrs = kPlain;
  bool operator==(const Look&) const = default;
};

constexpr int kToneCount = static_cast<int>(win32::Tone::Stop) + 1;

Look ColourLook(win32::Tone tone);
// Colours are ignored in this one: only attrs count.
Look MonoLook(win32::Tone tone);

// The letter of the alternate character set that stands in for a line-drawing or block
// character where the locale cannot show it; 0 when there is none.
char AcsLetter(char32_t ch);

}  // namespace drivers::terminal
