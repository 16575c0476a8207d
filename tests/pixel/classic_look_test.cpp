// The classic look drawn into memory, each control in each state, compared pixel by pixel with
// the pictures in looks.txt (one letter a pixel, by shade). The text is a stand-in face whose
// every glyph is a block, so the pictures show where text goes without a font.
// PIXEL_LOOKS_UPDATE=1 rewrites looks.txt after a reviewed change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "classic_look.h"
#include "pixel_rect.h"

namespace {

using drivers::pixel::ClassicLook;
using drivers::pixel::PixelSurface;
using drivers::pixel::RgbOf;
using drivers::pixel::Shade;
using drivers::pixel::TextAlign;

// Every glyph 4 pixels across a 5 pixel advance, 6 down in a line of 9.
class BlockFace : public drivers::pixel::TextFace {
 public:
  int Height() const override { return 9; }
  SIZE Measure(std::string_view text) const override {
    return {static_cast<LONG>(text.size() * 5), 9};
  }
  void Draw(PixelSurface& s, int x, int y, std::string_view text, Shade shade) const override {
    for (size_t i = 0; i < text.size(); ++i)
      for (int dy = 2; dy < 8; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          s.Plot(x + static_cast<int>(i) * 5 + dx, y + dy, RgbOf(shade));
    s.Touch({x, y, x + static_cast<int>(text.size()) * 5, y + 9});
  }
};

constexpr char kLetters[] = "KDG.LWNRT";  // by Shade: black, dark grey, grey, face, ...

std::string Picture(const PixelSurface& s) {
  std::string out;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      char c = '?';
      for (int i = 0; i < static_cast<int>(Shade::Count); ++i)
        if (s.At(x, y) == RgbOf(static_cast<Shade>(i))) c = kLetters[i];
      out += c;
    }
    out += '\n';
  }
  return out;
}

struct LookCase {
  const char* name;
  int width, height;
  std::function<void(ClassicLook&)> draw;
  int scale = 1;
};

ClassicLook::Button Push(bool pressed, bool isDefault, bool checked, bool focused, bool disabled) {
  return {pressed, isDefault, checked, focused, disabled, TextAlign::Centre};
}

std::vector<LookCase> ButtonCases() {
  return {
      {"button", 24, 14,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 24, 14}, "Ok", Push(0, 0, 0, 0, 0));
       }},
      {"button default focused", 24, 14,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 24, 14}, "Ok", Push(0, 1, 0, 1, 0));
       }},
      {"button pressed", 24, 14,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 24, 14}, "Ok", Push(1, 1, 0, 1, 0));
       }},
      {"button push-like checked", 24, 14,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 24, 14}, "Ok", Push(0, 0, 1, 0, 0));
       }},
      {"button disabled", 24, 14,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 24, 14}, "Ok", Push(0, 0, 0, 0, 1));
       }},
      {"button left-aligned focused", 30, 14,
       [](ClassicLook& l) {
         ClassicLook::Button b = Push(0, 0, 0, 1, 0);
         b.align = TextAlign::Left;
         l.PushButton({0, 0, 30, 14}, "Ok", b);
       }},
  };
}

std::vector<LookCase> MarkCases() {
  return {
      {"check unchecked", 13, 13,
       [](ClassicLook& l) {
         l.CheckMark({0, 0, 13, 13}, 0, false);
       }},
      {"check checked", 13, 13,
       [](ClassicLook& l) {
         l.CheckMark({0, 0, 13, 13}, 1, false);
       }},
      {"check indeterminate", 13, 13,
       [](ClassicLook& l) {
         l.CheckMark({0, 0, 13, 13}, 2, false);
       }},
      {"check checked disabled", 13, 13,
       [](ClassicLook& l) {
         l.CheckMark({0, 0, 13, 13}, 1, true);
       }},
      {"radio unchecked", 13, 13,
       [](ClassicLook& l) {
         l.RadioMark({0, 0, 12, 12}, false, false);
       }},
      {"radio checked", 13, 13,
       [](ClassicLook& l) {
         l.RadioMark({0, 0, 12, 12}, true, false);
       }},
      {"radio checked disabled", 13, 13,
       [](ClassicLook& l) {
         l.RadioMark({0, 0, 12, 12}, true, true);
       }},
  };
}

std::vector<LookCase> OtherCases() {
  return {
      {"group box", 30, 16,
       [](ClassicLook& l) {
         l.GroupBox({0, 0, 30, 16}, "Gr", false);
       }},
      {"group box disabled", 30, 16,
       [](ClassicLook& l) {
         l.GroupBox({0, 0, 30, 16}, "Gr", true);
       }},
      {"field", 12, 8,
       [](ClassicLook& l) {
         l.Field({0, 0, 12, 8}, false);
       }},
      {"field disabled", 12, 8,
       [](ClassicLook& l) {
         l.Field({0, 0, 12, 8}, true);
       }},
      {"scroll bar top", 16, 48,
       [](ClassicLook& l) {
         l.ScrollBar({0, 0, 16, 48}, 0, 10, 5);
       }},
      {"scroll bar bottom", 16, 48,
       [](ClassicLook& l) {
         l.ScrollBar({0, 0, 16, 48}, 10, 10, 5);
       }},
      {"scroll bar all in view", 16, 40,
       [](ClassicLook& l) {
         l.ScrollBar({0, 0, 16, 40}, 0, 0, 5);
       }},
      {"label right disabled", 20, 10,
       [](ClassicLook& l) {
         l.Label({0, 0, 20, 10}, "ab", TextAlign::Right, true);
       }},
      {"stop icon", 32, 32, [](ClassicLook& l) { l.StopIcon(0, 0); }},
  };
}

// A HiDPI screen at twice 96 dots an inch: every line, inset and mark twice as wide, the text
// as the font gives it.
std::vector<LookCase> ScaledCases() {
  return {
      {"x2 button default focused", 40, 26,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 40, 26}, "Ok", Push(0, 1, 0, 1, 0));
       },
       2},
      {"x2 button pressed", 40, 26,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 40, 26}, "Ok", Push(1, 1, 0, 1, 0));
       },
       2},
      {"x2 button push-like checked", 40, 26,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 40, 26}, "Ok", Push(0, 0, 1, 0, 0));
       },
       2},
      {"x2 button disabled", 40, 26,
       [](ClassicLook& l) {
         l.PushButton({0, 0, 40, 26}, "Ok", Push(0, 0, 0, 0, 1));
       },
       2},
      {"x2 button left-aligned focused", 40, 26,
       [](ClassicLook& l) {
         ClassicLook::Button b = Push(0, 0, 0, 1, 0);
         b.align = TextAlign::Left;
         l.PushButton({0, 0, 40, 26}, "Ok", b);
       },
       2},
      {"x2 check checked", 26, 26,
       [](ClassicLook& l) {
         l.CheckMark({0, 0, 26, 26}, 1, false);
       },
       2},
      {"x2 radio checked", 26, 26,
       [](ClassicLook& l) {
         l.RadioMark({0, 0, 24, 24}, true, false);
       },
       2},
      {"x2 group box", 40, 24,
       [](ClassicLook& l) {
         l.GroupBox({0, 0, 40, 24}, "Gr", false);
       },
       2},
      {"x2 field disabled", 16, 12,
       [](ClassicLook& l) {
         l.Field({0, 0, 16, 12}, true);
       },
       2},
      {"x2 focus mark", 14, 10,
       [](ClassicLook& l) {
         l.Dotted({0, 0, 14, 10});
       },
       2},
      {"x2 scroll bar", 32, 96,
       [](ClassicLook& l) {
         l.ScrollBar({0, 0, 32, 96}, 0, 10, 5);
       },
       2},
  };
}

const std::vector<LookCase>& Cases() {
  static const std::vector<LookCase> cases = [] {
    std::vector<LookCase> all = ButtonCases();
    for (auto part : {MarkCases(), OtherCases(), ScaledCases()})
      all.insert(all.end(), part.begin(), part.end());
    return all;
  }();
  return cases;
}

std::string LooksFile() { return std::string(TEST_SOURCE_ROOT) + "/tests/pixel/looks.txt"; }

// Sections "== name" followed by the picture's rows.
std::map<std::string, std::string> ReadLooks() {
  std::map<std::string, std::string> looks;
  std::ifstream in(LooksFile());
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) name = line.substr(3);
    else if (!name.empty()) looks[name] += line + "\n";
  }
  return looks;
}

std::string Render(const LookCase& c) {
  PixelSurface s(c.width, c.height);
  BlockFace face;
  ClassicLook look(s, face, c.scale);
  c.draw(look);
  return Picture(s);
}

TEST(ClassicLookTest, EachControlStateIsDrawnPixelForPixel) {
  if (std::getenv("PIXEL_LOOKS_UPDATE")) {
    std::ofstream out(LooksFile());
    out << "# The classic look's pictures (tests/pixel/classic_look_test.cpp): K black, D dark "
           "grey,\n"
           "# G grey, . face, L light grey, W white, N navy, R red, T teal.\n";
    for (const LookCase& c : Cases()) out << "== " << c.name << "\n" << Render(c);
    GTEST_SKIP() << "rewrote " << LooksFile();
  }
  std::map<std::string, std::string> looks = ReadLooks();
  for (const LookCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(looks.count(c.name)) << "no picture for it in looks.txt";
    EXPECT_EQ(Render(c), looks[c.name]) << "drawn:\n" << Render(c);
  }
}

// Drawing stops at the clip, and only what was drawn is reported changed.
TEST(ClassicLookTest, DrawingStaysInsideTheClipAndReportsWhatItChanged) {
  PixelSurface s(20, 20);
  s.TakeChanged();
  BlockFace face;
  s.SetClip({5, 5, 10, 10});
  ClassicLook(s, face).PushButton({0, 0, 20, 20}, "x", Push(0, 1, 0, 1, 0));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (x >= 5 && x < 10 && y >= 5 && y < 10) continue;
      ASSERT_EQ(s.At(x, y), RgbOf(Shade::Face)) << x << "," << y;
    }
  }
  RECT changed = s.TakeChanged();
  EXPECT_EQ(changed.left, 5);
  EXPECT_EQ(changed.top, 5);
  EXPECT_EQ(changed.right, 10);
  EXPECT_EQ(changed.bottom, 10);
  EXPECT_TRUE(drivers::pixel::Empty(s.TakeChanged()));
}

// A fill marks only the pixels it gave another colour, so the display is sent only what changed;
// the differing pixels sit at the ends of rows, inside and past the runs of eight it compares.
TEST(ClassicLookTest, AFillReportsOnlyThePixelsItRecoloured) {
  struct Case {
    const char* name;
    std::vector<POINT> black;  // pixels black before a white fill of the whole surface
    RECT changed;
  };
  const Case cases[] = {
      {"already white", {}, {}},
      {"one pixel in a run of eight", {{3, 2}}, {3, 2, 4, 3}},
      {"one pixel past the last run", {{18, 5}}, {18, 5, 19, 6}},
      {"the first and last of a row", {{0, 1}, {18, 1}}, {0, 1, 19, 2}},
      {"two rows apart", {{9, 0}, {12, 6}}, {9, 0, 13, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelSurface s(19, 7);
    s.Fill({0, 0, 19, 7}, Shade::White);
    for (POINT p : c.black) s.Plot(p.x, p.y, RgbOf(Shade::Black));
    s.TakeChanged();
    s.Fill({0, 0, 19, 7}, Shade::White);
    RECT changed = s.TakeChanged();
    EXPECT_EQ(changed.left, c.changed.left);
    EXPECT_EQ(changed.top, c.changed.top);
    EXPECT_EQ(changed.right, c.changed.right);
    EXPECT_EQ(changed.bottom, c.changed.bottom);
    for (POINT p : c.black) EXPECT_EQ(s.At(p.x, p.y), RgbOf(Shade::White));
  }
}

// A surface that changes size keeps what fits and shows the face colour in what it gained.
TEST(ClassicLookTest, AResizedSurfaceKeepsWhatFits) {
  PixelSurface s(4, 4);
  s.Fill({0, 0, 4, 4}, Shade::Black);
  s.Resize(2, 2);
  s.Resize(3, 3);
  EXPECT_EQ(Picture(s), "KK.\nKK.\n...\n");
}

}  // namespace
