// The driver blends text in memory as the X server's renderer would: each case draws a line with
// the driver's font on a picture, and the same line with Xft itself on the server over the same
// picture, and the two must match pixel for pixel (grey and subpixel glyphs, overlapping ink,
// any background under them, a clip cutting the line).
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <memory>
#include <ostream>
#include <string>

#include "colours.h"
#include "font.h"
#include "pixel_rect.h"
#include "win32/code_page.h"
#include "x_picture.h"
#include "x_server.h"

namespace {

using drivers::pixel::PixelSurface;
using drivers::pixel::Shade;

constexpr int kWidth = 240, kHeight = 48;

enum class Back { Plain, Stripes, Ramp };

struct Case {
  const char* pattern;
  const char* text;  // code page 1252
  Shade ink;
  Back back;
  RECT clip;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.pattern; }

void Paint(PixelSurface& s, Back back) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint32_t rgb = drivers::pixel::RgbOf(Shade::White);
      if (back == Back::Stripes)
        rgb = drivers::pixel::RgbOf((x / 3 + y) % 2 ? Shade::Navy : Shade::Light);
      if (back == Back::Ramp)
        rgb = static_cast<uint32_t>((x * 255 / kWidth) << 16 | (y * 5) << 8 | 0x40);
      s.Row(y)[x] = rgb;
    }
}

// One server and one connection for every case.
class TextBlendTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    sharedServer = new XServer(false);
    if (sharedServer->Ok()) sharedDisplay = XOpenDisplay(sharedServer->Display().c_str());
  }
  static void TearDownTestSuite() {
    if (sharedDisplay) XCloseDisplay(sharedDisplay);
    drivers::x11::Font::Finish();  // fontconfig's configuration, which Xft's own fonts loaded
    delete sharedServer;
    sharedDisplay = nullptr, sharedServer = nullptr;
  }
  void SetUp() override {
    if (!sharedServer->Ok()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(sharedDisplay);
  }

  static XServer* sharedServer;
  static Display* sharedDisplay;
};

XServer* TextBlendTest::sharedServer = nullptr;
Display* TextBlendTest::sharedDisplay = nullptr;

TEST_P(TextBlendTest, TheDriversLineIsXftsLine) {
  const Case& c = GetParam();
  int screen = DefaultScreen(sharedDisplay);
  drivers::x11::Colours colours(sharedDisplay, screen);
  drivers::x11::XPicture picture(sharedDisplay, screen);
  {
    drivers::x11::Font font(sharedDisplay, screen, c.pattern, colours);
    ASSERT_TRUE(font.Ok());
    PixelSurface ours(kWidth, kHeight);
    Paint(ours, c.back);
    ours.SetClip(c.clip);
    font.Draw(ours, 6, 10, c.text, c.ink);

    // The same line drawn by Xft on the server, over the same picture, and read back.
    PixelSurface theirs(kWidth, kHeight);
    Paint(theirs, c.back);
    Pixmap pixmap = XCreatePixmap(sharedDisplay, RootWindow(sharedDisplay, screen), kWidth, kHeight,
                                  static_cast<unsigned>(DefaultDepth(sharedDisplay, screen)));
    GC gc = XCreateGC(sharedDisplay, pixmap, 0, nullptr);
    picture.Put(theirs, {0, 0, kWidth, kHeight}, pixmap, gc, 0, 0);
    XftDraw* draw = XftDrawCreate(sharedDisplay, pixmap, DefaultVisual(sharedDisplay, screen),
                                  DefaultColormap(sharedDisplay, screen));
    XftFont* xft = XftFontOpenName(sharedDisplay, screen, c.pattern);
    ASSERT_TRUE(draw && xft);
    XRectangle clip{static_cast<short>(c.clip.left), static_cast<short>(c.clip.top),
                    static_cast<unsigned short>(c.clip.right - c.clip.left),
                    static_cast<unsigned short>(c.clip.bottom - c.clip.top)};
    XftDrawSetClipRectangles(draw, 0, 0, &clip, 1);
    std::string utf8 = win32::AnsiToUtf8(c.text);
    XftDrawStringUtf8(draw, &colours.Of(c.ink), xft, 6, 10 + font.Ascent(),
                      reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()));
    ASSERT_TRUE(picture.Get(pixmap, 0, 0, theirs, {0, 0, kWidth, kHeight}));
    XftFontClose(sharedDisplay, xft);
    XftDrawDestroy(draw);
    XFreeGC(sharedDisplay, gc);
    XFreePixmap(sharedDisplay, pixmap);

    int differ = 0, inked = 0;
    PixelSurface plain(kWidth, kHeight);
    Paint(plain, c.back);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        inked += theirs.At(x, y) != plain.At(x, y);
        if (ours.At(x, y) != theirs.At(x, y) && differ++ < 5)
          ADD_FAILURE() << "at " << x << "," << y << std::hex << ": ours 0x" << ours.At(x, y)
                        << ", Xft's 0x" << theirs.At(x, y);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 20);  // the line was drawn at all
  }
}

constexpr const char* kGrey =
    "DejaVu Sans:pixelsize=11:antialias=true:rgba=none:hintstyle=hintslight";
constexpr const char* kSubpixel =
    "DejaVu Sans:pixelsize=11:antialias=true:rgba=rgb:lcdfilter=lcddefault";
constexpr const char* kLargeItalic = "DejaVu Serif:pixelsize=30:slant=italic:antialias=true";
constexpr RECT kAll{0, 0, kWidth, kHeight};

INSTANTIATE_TEST_SUITE_P(
    Lines, TextBlendTest,
    ::testing::Values(Case{kGrey, "In 0x2c, 0xff", Shade::Black, Back::Plain, kAll},
                      Case{kGrey, "Port Address(Hex): \xe9\xfc\x80", Shade::White, Back::Stripes,
                           kAll},
                      Case{kGrey, "Out 0x378, 0x1ff", Shade::Navy, Back::Ramp, kAll},
                      Case{kSubpixel, "In 0x71, 0x42 Wg", Shade::Black, Back::Plain, kAll},
                      Case{kSubpixel, "Read fast mode", Shade::Red, Back::Ramp, kAll},
                      Case{kLargeItalic, "ffjf/Vw", Shade::Black, Back::Stripes, kAll},
                      Case{kLargeItalic, "fjord", Shade::Teal, Back::Plain, {20, 14, 90, 30}},
                      Case{kGrey, "cut at the clip", Shade::Black, Back::Ramp, {30, 0, 70, 18}}));

}  // namespace
