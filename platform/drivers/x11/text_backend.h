// The part of the X11 driver that needs Xft, FreeType and fontconfig: matching a font and
// rendering its glyphs. It is a module of its own, libtrevolo-x11-text.so, beside the display
// module, which loads it only when the glyph cache (glyph_cache.h) cannot serve a font: a start
// whose fonts are as they were keeps none of those libraries mapped. It knows nothing of code
// pages: it is asked for characters.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/display_module_interface.h"
#include "font_cache.h"
#include "glyph_cache.h"

namespace drivers::x11 {

// One font as Xft opened it.
class FontSource {
 public:
  virtual ~FontSource() = default;
  virtual int Ascent() const = 0;
  virtual int Descent() const = 0;
  // The width of the 52 letters, as an earlier start kept it or as measured now.
  virtual int Letters() const = 0;
  // Opened from what an earlier start matched, without fontconfig's configuration.
  virtual bool FromCache() const = 0;
  // How far each character moves the pen (no trip to the server).
  virtual void Advances(std::span<const uint32_t> chars, int* advances) = 0;
  // Each character's glyph, drawn on the server and read back (one trip for them all); false
  // when the server gave nothing back.
  virtual bool Learn(std::span<const uint32_t> chars, Glyph* glyphs) = 0;
  // The font's file, as it is now.
  virtual FileStamp File() const = 0;
};

struct TextBackend {
  // kTextInterface as the module was built.
  const char* interface;
  // Reads the font match cache, and unless it holds, fontconfig's configuration; any thread,
  // but not beside another call.
  void (*prepare)();
  // Gives back what fontconfig holds, fonts and caches.
  void (*finish)();
  // Forgets what this start prepared (for tests, which start many times in one process).
  void (*forget)();
  // The font fontconfig picks for a name such as "sans-serif:pixelsize=11", or null.
  FontSource* (*open)(Display* display, int screen, const char* pattern);
  // What the matches read and what rendered the glyphs: fontconfig's configuration files and
  // font directories, and every library in the process.
  void (*stamps)(std::vector<FileStamp>* stamps);
};

// The display interface's version with this one's, bumped with any change to the types above:
// a module of another build is refused.
inline constexpr char kTextInterface[] = TREVOLO_DISPLAY_INTERFACE " x11-text 1";
inline constexpr char kTextBackendSymbol[] = "trevolo_x11_text";

// Loaded once; null where it cannot be, and then TextBackendFailure says why (it is not said at
// once: a start whose display cannot be opened needs no font).
const TextBackend* LoadTextBackend();
const std::string& TextBackendFailure();

}  // namespace drivers::x11

extern "C" {
using TrevoloTextBackendFunction = const drivers::x11::TextBackend*();
}
