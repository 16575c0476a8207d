// Where a Font comes from: the glyph cache as this start found it, when it still holds for the
// display and the font asked for; else the text module, loaded and prepared the first time it is
// needed.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "glyph_cache.h"
#include "text_backend.h"

namespace drivers::x11 {

// Reads the glyph cache, and where it does not hold, loads and prepares the text module on a
// thread of its own.
void PrepareFaces();
// Waits for that thread, and lets the text module give back what fontconfig holds.
void FinishFaces();
// Forgets what this start read and prepared (the text module stays loaded).
void ForgetFaces();

// The face the glyph cache kept for `pattern` on this display, or null. Its glyphs may be taken.
CachedFace* CachedFaceFor(Display* display, int screen, const std::string& pattern);
// The text module, prepared; null where it cannot be loaded.
const TextBackend* PreparedBackend();
// Keeps `faces` for the next start, with the other patterns' faces the cache held where they
// were found under the same settings.
void StoreFaces(Display* display, int screen, std::vector<CachedFace> faces);

}  // namespace drivers::x11
