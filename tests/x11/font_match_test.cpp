// The dialog font on a real X server, as a start finds it: matched by fontconfig the first time,
// then from the cache of that match, which draws the same pixels and measures the same; and a
// change to what the match depended on, or a damaged cache, means fontconfig's match again.
#include <gtest/gtest.h>
// After gtest, whose None the X headers' macro would clash with.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colours.h"
#include "font.h"
#include "pixel_surface.h"
#include "x_server.h"

namespace drivers::x11 {
namespace {

constexpr const char* kPattern = "sans-serif:pixelsize=11";

struct Drawn {
  bool fromCache;
  SIZE units, measured;
  int height, ascent;
  std::vector<uint32_t> pixels;
  bool fromGlyphs = false;
  std::vector<LONG> advances;  // of each byte
};

constexpr int kWidth = 400, kHeight = 20 + 8 * 16;

class FontMatchTest : public ::testing::Test {
 protected:
  // One server and one connection for the process: Xlib's extensions do not expect a process
  // to connect again.
  static void SetUpTestSuite() {
    sharedServer = new XServer(false);
    if (sharedServer->Ok()) sharedDisplay = XOpenDisplay(sharedServer->Display().c_str());
  }
  static void TearDownTestSuite() {
    if (sharedDisplay) XCloseDisplay(sharedDisplay);
    Font::Finish();
    delete sharedServer;
  }
  void SetUp() override {
    if (!sharedServer->Ok()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(sharedDisplay);
    char dir[] = "/tmp/font_match_test.XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
    // The screens' configuration, over a font directory of the test's own.
    std::ifstream in(std::string(TEST_SOURCE_ROOT) + "/tests/x11/fonts.conf");
    std::string conf((std::istreambuf_iterator<char>(in)), {});
    size_t at = conf.find("/usr/share/fonts/truetype/dejavu");
    ASSERT_NE(at, std::string::npos);
    conf.replace(at, 32, dir_ + "/fonts");
    mkdir((dir_ + "/fonts").c_str(), 0700);
    ASSERT_EQ(std::system(("cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf '" +
                           dir_ + "/fonts/'")
                              .c_str()),
              0);
    std::ofstream(dir_ + "/fonts.conf") << conf;
    Set("FONTCONFIG_FILE", dir_ + "/fonts.conf");
    Set("XDG_CACHE_HOME", dir_ + "/cache");
    Set("XDG_CONFIG_HOME", dir_ + "/config");
    Set("HOME", dir_);
    FcInitReinitialize();  // this test's configuration, as a new process would read it
  }
  void TearDown() override {
    for (auto& [name, value] : kept_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    if (!dir_.empty()) {
      ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
    }
  }
  void Set(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    kept_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // A start's font: prepared, made, drawn with (a line, then every byte of the code page), its
  // glyphs kept for the next start where `remember` says so (as the driver does once it is
  // idle), and what the start prepared forgotten. The connection stays, and with it the fonts
  // Xft keeps, so fontconfig is given back only at the end.
  Drawn Start(const char* pattern = kPattern, bool remember = false) {
    Font::Prepare();
    Drawn d{};
    {
      Colours colours(sharedDisplay, DefaultScreen(sharedDisplay));
      Font font(sharedDisplay, DefaultScreen(sharedDisplay), pattern, colours);
      EXPECT_TRUE(font.Ok());
      if (font.Ok()) {
        pixel::PixelSurface surface(kWidth, kHeight);
        surface.Fill({0, 0, kWidth, kHeight}, pixel::Shade::Face);
        font.Draw(surface, 2, 2, "Port 0x80 reads 0xff \xe9", pixel::Shade::Black);
        std::vector<LONG> advances;
        for (int b = 0; b < 256; ++b) {
          std::string one(1, static_cast<char>(b));
          advances.push_back(font.Measure(one).cx);
          font.Draw(surface, 2 + (b % 32) * 12, 20 + (b / 32) * 16, one, pixel::Shade::Navy);
        }
        for (int y = 0; y < kHeight; ++y)
          d.pixels.insert(d.pixels.end(), surface.Row(y), surface.Row(y) + kWidth);
        EXPECT_NE(std::count(d.pixels.begin(), d.pixels.end(), d.pixels[0]), d.pixels.size())
            << "nothing drawn";
        d = {font.FromCache(),      font.BaseUnits(),   font.Measure("Write 0x2C"),
             font.Height(),         font.Ascent(),      std::move(d.pixels),
             font.FromGlyphCache(), std::move(advances)};
        if (remember) Font::Remember(sharedDisplay, DefaultScreen(sharedDisplay), {&font});
      }
    }
    Font::Forget();
    return d;
  }
  void Touch(const std::string& path) {
    timeval times[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
  }

  static inline XServer* sharedServer = nullptr;
  static inline Display* sharedDisplay = nullptr;
  std::string dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

void ExpectSame(const Drawn& a, const Drawn& b) {
  EXPECT_EQ(a.units.cx, b.units.cx);
  EXPECT_EQ(a.units.cy, b.units.cy);
  EXPECT_EQ(a.measured.cx, b.measured.cx);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.ascent, b.ascent);
  EXPECT_EQ(a.advances, b.advances);
  EXPECT_TRUE(a.pixels == b.pixels) << "the text is drawn differently";
}

TEST_F(FontMatchTest, TheCachedMatchDrawsAndMeasuresAsFontconfigsMatch) {
  Drawn matched = Start();
  EXPECT_FALSE(matched.fromCache);
  Drawn cached = Start();
  EXPECT_TRUE(cached.fromCache);
  ExpectSame(matched, cached);
  // Another pattern is matched and kept beside the first.
  EXPECT_FALSE(Start("sans-serif:pixelsize=11:weight=bold").fromCache);
  Drawn bold = Start("sans-serif:pixelsize=11:weight=bold");
  EXPECT_TRUE(bold.fromCache);
  EXPECT_FALSE(bold.pixels == matched.pixels);
  EXPECT_TRUE(Start().fromCache);
}

TEST_F(FontMatchTest, AChangeToWhatTheMatchDependedOnMatchesAgain) {
  const std::string cache = dir_ + "/cache/trevolo/x11-fonts";
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the configuration file changed", [&] { Touch(dir_ + "/fonts.conf"); }},
      {"the font file changed", [&] { Touch(dir_ + "/fonts/DejaVuSans.ttf"); }},
      {"a font added to the directory",
       [&] { std::ofstream(dir_ + "/fonts/more.ttf") << "not a font"; }},
      {"a user configuration made",
       [&] {
         mkdir((dir_ + "/config").c_str(), 0700);
         mkdir((dir_ + "/config/fontconfig").c_str(), 0700);
       }},
      {"another configuration path", [&] { Set("FONTCONFIG_PATH", dir_); }},
      {"the cache damaged", [&] { std::ofstream(cache, std::ios::app) << "value x"; }},
      {"the cache not a file",
       [&] {
         unlink(cache.c_str());
         mkdir(cache.c_str(), 0700);
       }},
  };
  Drawn first = Start();
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start().fromCache);
    c.change();
    Drawn again = Start();
    EXPECT_FALSE(again.fromCache);
    ExpectSame(first, again);
    rmdir(cache.c_str());
  }
  Start();
  EXPECT_TRUE(Start().fromCache);
}

TEST_F(FontMatchTest, TheKeptGlyphsDrawAndMeasureAsXftsFont) {
  Drawn matched = Start(kPattern, true);
  EXPECT_FALSE(matched.fromGlyphs);
  Drawn kept = Start();
  EXPECT_TRUE(kept.fromGlyphs);
  ExpectSame(matched, kept);
  // Another pattern's glyphs are kept beside the first's.
  Drawn bold = Start("sans-serif:pixelsize=11:weight=bold", true);
  EXPECT_FALSE(bold.fromGlyphs);
  Drawn keptBold = Start("sans-serif:pixelsize=11:weight=bold");
  EXPECT_TRUE(keptBold.fromGlyphs);
  ExpectSame(bold, keptBold);
  EXPECT_TRUE(Start().fromGlyphs);
}

// As when a message box first measures its caption in the bold font, after a start whose
// dialog font came from the kept glyphs: both are kept for the next start.
TEST_F(FontMatchTest, AFontMadeBesideAKeptOneIsKeptWithIt) {
  const char* bold = "sans-serif:pixelsize=11:weight=bold";
  Drawn first = Start(kPattern, true);
  Font::Prepare();
  {
    Colours colours(sharedDisplay, DefaultScreen(sharedDisplay));
    Font regular(sharedDisplay, DefaultScreen(sharedDisplay), kPattern, colours);
    Font caption(sharedDisplay, DefaultScreen(sharedDisplay), bold, colours);
    EXPECT_TRUE(regular.FromGlyphCache());
    EXPECT_FALSE(caption.FromGlyphCache());
    Font::Remember(sharedDisplay, DefaultScreen(sharedDisplay), {&regular, &caption});
  }
  Font::Forget();
  Drawn kept = Start();
  EXPECT_TRUE(kept.fromGlyphs);
  ExpectSame(first, kept);
  EXPECT_TRUE(Start(bold).fromGlyphs);
}

TEST_F(FontMatchTest, AChangeToWhatTheGlyphsWereKeptUnderDrawsWithXftAgain) {
  const std::string glyphs = dir_ + "/cache/trevolo/x11-glyphs";
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the font file changed", [&] { Touch(dir_ + "/fonts/DejaVuSans.ttf"); }},
      {"the configuration file changed", [&] { Touch(dir_ + "/fonts.conf"); }},
      {"a font added to the directory",
       [&] { std::ofstream(dir_ + "/fonts/more.ttf") << "not a font"; }},
      {"another language", [&] { Set("LANG", "de_DE.UTF-8"); }},
      {"a variable of fontconfig's own", [&] { Set("FC_DEBUG", "0"); }},
      {"resources where the display has none",
       [&] { std::ofstream(dir_ + "/.Xdefaults") << "Xft.dpi: 120\n"; }},
      {"the cache damaged", [&] { std::ofstream(glyphs, std::ios::app) << "glyph 1\n"; }},
      {"the cache changed within",
       [&] {
         std::fstream f(glyphs, std::ios::in | std::ios::out);
         f.seekp(400);
         f.put('~');
       }},
      {"the cache gone", [&] { unlink(glyphs.c_str()); }},
  };
  Drawn first = Start(kPattern, true);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start().fromGlyphs);
    c.change();
    Drawn again = Start(kPattern, true);
    EXPECT_FALSE(again.fromGlyphs);
    ExpectSame(first, again);
  }
  EXPECT_TRUE(Start().fromGlyphs);
}

TEST_F(FontMatchTest, NoCacheWithoutAPlaceForIt) {
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(Start(kPattern, true).fromCache);
  Drawn again = Start();
  EXPECT_FALSE(again.fromCache);
  EXPECT_FALSE(again.fromGlyphs);
}

}  // namespace
}  // namespace drivers::x11
