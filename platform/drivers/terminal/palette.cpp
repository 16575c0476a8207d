#include "palette.h"

namespace drivers::terminal {

using win32::Tone;

Look ColourLook(Tone tone) {
  switch (tone) {
    case Tone::Desktop: return {kWhite, kBlue};
    case Tone::Window: return {kBlack, kWhite};
    case Tone::Disabled: return {kBlack, kWhite, kDim};
    case Tone::Field: return {kBlack, kCyan};
    case Tone::Selection: return {kWhite, kBlue, kBold};
    case Tone::Button: return {kBlack, kGreen};
    case Tone::ButtonPressed: return {kWhite, kBlack, kBold};
    case Tone::ButtonDefault: return {kWhite, kGreen, kBold};
    case Tone::Caption: return {kWhite, kBlue, kBold};
    case Tone::CaptionInactive: return {kBlack, kWhite};
    case Tone::Frame: return {kBlue, kWhite};
    case Tone::Stop: return {kWhite, kRed, kBold};
  }
  return {};
}

Look MonoLook(Tone tone) {
  switch (tone) {
    case Tone::Desktop:
    case Tone::Window:
    case Tone::Frame:
    case Tone::Button:
    case Tone::CaptionInactive: return {};
    case Tone::Disabled: return {kWhite, kBlack, kDim};
    // Fields are reversed so their extent shows; a selection inside one is the field's opposite.
    case Tone::Field: return {kWhite, kBlack, kReverse};
    case Tone::Selection: return {kWhite, kBlack, kBold | kUnderline};
    case Tone::ButtonPressed: return {kWhite, kBlack, kReverse | kBold};
    case Tone::ButtonDefault: return {kWhite, kBlack, kBold};
    case Tone::Caption: return {kWhite, kBlack, kReverse | kBold};
    case Tone::Stop: return {kWhite, kBlack, kBold | kUnderline};
  }
  return {};
}

namespace {

struct Acs {
  char32_t ch;
  char letter;
};

// Double and thick lines have no ACS form of their own; they fall back to single lines.
constexpr Acs kAcs[] = {
    {U'─', 'q'}, {U'═', 'q'}, {U'━', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┃', 'x'}, {U'┌', 'l'},
    {U'╔', 'l'}, {U'┏', 'l'}, {U'┐', 'k'}, {U'╗', 'k'}, {U'┓', 'k'}, {U'└', 'm'}, {U'╚', 'm'},
    {U'┗', 'm'}, {U'┘', 'j'}, {U'╝', 'j'}, {U'┛', 'j'}, {U'├', 't'}, {U'╠', 't'}, {U'┣', 't'},
    {U'┤', 'u'}, {U'╣', 'u'}, {U'┫', 'u'}, {U'┬', 'w'}, {U'╦', 'w'}, {U'┳', 'w'}, {U'┴', 'v'},
    {U'╩', 'v'}, {U'┻', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╋', 'n'}, {U'▒', 'a'}, {U'░', 'a'},
    {U'█', '0'}, {U'▲', '-'}, {U'▼', '.'}, {U'►', '+'}, {U'◄', ','}, {U'·', '~'}, {U'■', '0'},
};

}  // namespace

char AcsLetter(char32_t ch) {
  for (const Acs& a : kAcs)
    if (a.ch == ch) return a.letter;
  return 0;
}

}  // namespace drivers::terminal
