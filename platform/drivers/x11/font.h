// The dialog font: measures code page 1252 text, draws it on a surface in memory (blending each
// glyph's coverage as the X server's renderer would, glyph_masks.h), and gives the dialog base
// units as Windows takes them from a dialog's font. A font whose glyphs an earlier start kept
// (glyph_cache.h) needs nothing more; any other is opened by the text module (Xft,
// text_backend.h), which the driver loads only then.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "colours.h"
#include "glyph_cache.h"
#include "glyph_masks.h"
#include "text_backend.h"
#include "text_face.h"
#include "win32/types.h"

namespace drivers::x11 {

class Font : public pixel::TextFace {
 public:
  // Starts reading the glyph cache, and where it does not hold, loading the text module and
  // preparing its match, on a thread of its own, to overlap with opening the connection; the
  // first Font waits for it.
  static void Prepare();
  // Waits for that thread and gives back what fontconfig holds, fonts and caches, once no Font
  // is left: on the way out, and where no driver could be made.
  static void Finish();
  // Forgets what this start prepared, so the next Font reads the caches again as a new process
  // would, but leaves fontconfig as it is: for tests, whose one connection keeps Xft's fonts.
  static void Forget();
  // The font fontconfig picks for `pattern` (a fontconfig name such as "sans-serif:pixelsize=11"),
  // or picked at an earlier start.
  Font(Display* display, int screen, const char* pattern, const Colours& colours);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Ok() const { return ok_; }
  int Ascent() const { return ascent_; }
  int Height() const override { return ascent_ + descent_; }
  SIZE Measure(std::string_view text) const override;
  void Draw(pixel::PixelSurface& surface, int x, int y, std::string_view text,
            pixel::Shade shade) const override;
  // Across: the average width of the 52 letters, rounded as Windows rounds it; down: the height.
  SIZE BaseUnits() const;
  // Opened from what an earlier start matched, without fontconfig's configuration.
  bool FromCache() const { return fromCache_; }
  // Drawn from the glyphs an earlier start kept, without the text module.
  bool FromGlyphCache() const { return !source_ && ok_; }
  // Learns the glyphs of printable ASCII ahead, so text drawn later (a log line) needs no trip to
  // the server: for when the driver has nothing else to do.
  void LearnPrintable() const;
  // Keeps the glyphs of these fonts for the next start, learning every one first; for when the
  // driver has nothing else to do. Nothing is written when every font came from the glyph cache.
  static void Remember(Display* display, int screen, std::initializer_list<const Font*> fonts);

 private:
  // Learns those of `text` not yet known, in one trip to the server; false when a glyph stays
  // unknown (the server gave nothing back, or the font came from the glyph cache whole).
  bool Learn(std::string_view text) const;
  std::optional<CachedFace> Face() const;

  std::string pattern_;
  std::unique_ptr<FontSource> source_;  // null when the glyph cache held the font
  mutable FileStamp file_;              // the font's file, once known
  bool ok_ = false, fromCache_ = false;
  int ascent_ = 0, descent_ = 0;
  int letters_ = 0;  // the 52 letters' width
  mutable GlyphMasks masks_;
};

}  // namespace drivers::x11
