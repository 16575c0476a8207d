// The fonts fontconfig picks, or what it picked at an earlier start while its configuration and
// the fonts are as they were then (font_cache.h): a start that finds its fonts there opens them
// with Xft directly and never reads fontconfig's configuration.
#pragma once

#include <X11/Xft/Xft.h>

#include <string>
#include <vector>

#include "font_cache.h"

namespace drivers::x11 {

// Reads the cache, and unless it holds, fontconfig's configuration. The driver calls it on a
// thread of its own (to overlap with opening the connection), which calls nothing but fontconfig
// and the cache's file calls, and the first match waits for it, so Xlib needs no threads of its
// own.
void PrepareFontMatch();
// The configuration files and font directories the matches depend on, as they are now.
std::vector<FileStamp> MatchStamps();
// Waits for that thread and gives back what fontconfig holds, fonts and caches.
void FinishFontMatch();
// Forgets what this start prepared, so the next match reads the cache again as a new process
// would, but leaves fontconfig as it is: for tests, whose one connection keeps Xft's fonts.
void ForgetFontMatch();

struct MatchedFont {
  XftFont* font = nullptr;  // null when there is no font to draw with
  int letters = -1;         // the 52 letters' width the cache kept, or -1 after a new match
  std::string key;          // after a new match: what the cache keeps it under
};

// The font for a fontconfig name such as "sans-serif:pixelsize=11" on this display.
MatchedFont MatchFont(Display* display, int screen, const char* pattern);
// Keeps a new match, with the width of its letters, for the next start.
void RememberFont(const MatchedFont& match, int letters);

}  // namespace drivers::x11
