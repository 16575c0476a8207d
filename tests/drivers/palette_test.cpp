#include "palette.h"

#include <gtest/gtest.h>

namespace drivers::terminal {
namespace {

using win32::Tone;

struct Pair {
  Tone a, b;
  const char* why;
};

// What a user must be able to tell apart in a dialog.
constexpr Pair kDistinct[] = {
    {Tone::Button, Tone::ButtonPressed, "a checked push-like button shows pressed"},
    {Tone::Button, Tone::ButtonDefault, "the default button stands out"},
    {Tone::ButtonPressed, Tone::ButtonDefault, "pressed is not mistaken for default"},
    {Tone::Field, Tone::Selection, "a selected row or text shows in its field"},
    {Tone::Field, Tone::Window, "a field's extent shows against the dialog"},
    {Tone::Caption, Tone::CaptionInactive, "the active window shows"},
    {Tone::Window, Tone::Stop, "the stop mark shows"},
};

TEST(Palette, ColourLooksTellApartWhatMustDiffer) {
  for (const Pair& p : kDistinct) EXPECT_NE(ColourLook(p.a), ColourLook(p.b)) << p.why;
}

TEST(Palette, MonochromeLooksTellApartWhatMustDifferByAttributesAlone) {
  for (const Pair& p : kDistinct) EXPECT_NE(MonoLook(p.a).attrs, MonoLook(p.b).attrs) << p.why;
}

TEST(Palette, TextIsReadableOnEveryColourLook) {
  for (int i = 0; i < kToneCount; ++i) {
    Look look = ColourLook(static_cast<Tone>(i));
    EXPECT_NE(look.fg, look.bg) << "tone " << i;
  }
}

TEST(Palette, LineCharactersFallBackToTheAlternateSet) {
  struct {
    char32_t ch;
    char letter;
  } const cases[] = {
      {U'─', 'q'}, {U'│', 'x'}, {U'┌', 'l'}, {U'┘', 'j'}, {U'═', 'q'}, {U'╔', 'l'},
      {U'┃', 'x'}, {U'▒', 'a'}, {U'▲', '-'}, {U'▼', '.'}, {U'a', 0},   {U'é', 0},
  };
  for (auto c : cases) EXPECT_EQ(AcsLetter(c.ch), c.letter) << static_cast<unsigned>(c.ch);
}

}  // namespace
}  // namespace drivers::terminal
