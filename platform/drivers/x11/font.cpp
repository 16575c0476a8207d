#include "font.h"

#include <algorithm>
#include <string>
#include <vector>

#include "font_faces.h"
#include "pixel_rect.h"
#include "win32/code_page.h"

namespace drivers::x11 {

void Font::Prepare() { PrepareFaces(); }

void Font::Finish() { FinishFaces(); }

void Font::Forget() { ForgetFaces(); }

Font::Font(Display* display, int screen, const char* pattern, const Colours&) : pattern_(pattern) {
  if (CachedFace* face = CachedFaceFor(display, screen, pattern_)) {
    ok_ = fromCache_ = true;
    file_ = face->file;
    ascent_ = face->ascent, descent_ = face->descent, letters_ = face->letters;
    for (int b = 0; b < kCodePageBytes; ++b)
      masks_.Set(static_cast<char>(b), std::move(face->glyphs[b]));
    face->pattern.clear();  // taken: a store writes the font's own face, not this
    return;
  }
  const TextBackend* backend = PreparedBackend();
  if (backend) source_.reset(backend->open(display, screen, pattern));
  if (!source_) return;
  ok_ = true;
  fromCache_ = source_->FromCache();
  ascent_ = source_->Ascent(), descent_ = source_->Descent(), letters_ = source_->Letters();
}

Font::~Font() = default;

SIZE Font::Measure(std::string_view text) const {
  if (source_) {
    std::string unknown;
    for (char c : text)
      if (!masks_.Measured(c) && unknown.find(c) == std::string::npos) unknown += c;
    if (!unknown.empty()) {
      std::vector<uint32_t> chars;
      for (char c : unknown) chars.push_back(win32::CharOfAnsi(c));
      std::vector<int> advances(chars.size());
      source_->Advances(chars, advances.data());
      for (size_t i = 0; i < unknown.size(); ++i) masks_.SetAdvance(unknown[i], advances[i]);
    }
  }
  int width = 0;
  for (char c : text) width += masks_.Advance(c);
  return {width, Height()};
}

SIZE Font::BaseUnits() const { return {(letters_ / 26 + 1) / 2, Height()}; }

bool Font::Learn(std::string_view text) const {
  std::string unknown;
  for (char c : text)
    if (!masks_.Known(c) && unknown.find(c) == std::string::npos) unknown += c;
  if (unknown.empty()) return true;
  if (!source_) return false;
  std::vector<uint32_t> chars;
  for (char c : unknown) chars.push_back(win32::CharOfAnsi(c));
  std::vector<Glyph> glyphs(chars.size());
  if (!source_->Learn(chars, glyphs.data())) return false;
  for (size_t i = 0; i < unknown.size(); ++i) masks_.Set(unknown[i], std::move(glyphs[i]));
  return true;
}

void Font::LearnPrintable() const {
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  Learn(printable);
}

std::optional<CachedFace> Font::Face() const {
  std::string all;
  for (int b = 0; b < kCodePageBytes; ++b) all += static_cast<char>(b);
  if (!ok_ || !Learn(all)) return std::nullopt;
  if (source_ && !file_.present) file_ = source_->File();
  CachedFace face{pattern_, {}, file_, ascent_, descent_, letters_, {}};
  for (int b = 0; b < kCodePageBytes; ++b) face.glyphs.push_back(masks_.Of(static_cast<char>(b)));
  return face;
}

void Font::Remember(Display* display, int screen, std::initializer_list<const Font*> fonts) {
  std::vector<CachedFace> faces;
  bool learned = false;
  for (const Font* f : fonts) {
    if (!f || !f->ok_) continue;
    learned |= f->source_ != nullptr;
    std::optional<CachedFace> face = f->Face();
    if (!face || !face->file.present) return;
    faces.push_back(std::move(*face));
  }
  if (learned) StoreFaces(display, screen, std::move(faces));
}

// The glyphs' ink may reach past the advance (a slanted or overhanging letter): the part
// changed is under both.
void Font::Draw(pixel::PixelSurface& surface, int x, int y, std::string_view text,
                pixel::Shade shade) const {
  if (text.empty() || !Learn(text)) return;
  RECT ink{};
  int advance = 0;
  if (masks_.Blend(surface, x, y + Ascent(), text, shade, &ink, &advance))
    surface.Touch(pixel::Union(ink, {x, y, x + advance, y + Height()}));
}

}  // namespace drivers::x11
