// The programs are ANSI programs of code page 1252 (their version resources say so): the text the
// controls hold is Windows-1252 bytes. What the terminal sends is Unicode (curses decodes the
// locale's encoding, UTF-8 or another), so each typed character becomes its Windows-1252 byte.
#pragma once

namespace drivers::terminal {

// The Windows-1252 byte of a character, or '?' for one the code page lacks (as Windows' own
// conversion, WideCharToMultiByte, substitutes its default character).
char AnsiOf(char32_t ch);

}  // namespace drivers::terminal
