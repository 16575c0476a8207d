// The glyph cache's file: what is written reads back the same, anything else is refused whole,
// a file changed by anything but the program (its digest no longer holding) among it.
#include "glyph_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace drivers::x11 {
namespace {

// The sample holds one of each thing the format must tell apart: a variable with a value, one not
// set and one set to nothing, a file that exists and one that does not, and paths with a space,
// which is written as %20. Several edits below search for text made from these values, so a change
// here can leave an edit with nothing to find.
GlyphCache Sample() {
  GlyphCache c;
  c.environment = {{"HOME", "/home/a user"}, {"LANG", std::nullopt}, {"FC_LANG", ""}};
  c.stamps = {{"/etc/fonts/fonts.conf", true, 1675203848000000001, 2940, 676},
              {"/home/a user/.fonts.conf", false}};
  CachedFace f;
  f.pattern = "sans-serif:pixelsize=11";
  f.display = {{"resources", "=Xft.dpi:\t96\n"}, {"screen", "1280 1024 325 260 24"}};
  f.file = {"/usr/share/fonts/DejaVu Sans.ttf", true, 1, 759720, 349027};
  f.ascent = 11, f.descent = 3, f.letters = 359;
  // Each code of the page starts as a blank glyph that only advances by 6, written as "glyph 6".
  f.glyphs.resize(kCodePageBytes, Glyph{0, 0, 0, 0, 6, {}});
  // Four pixels at three bytes each. The three channels agree in every pixel, so each pixel is
  // written as one byte, 00FF80C0, after the advance, offsets and size: "glyph 7 0 -8 2 2 g".
  f.glyphs['A'] = {0, -8, 2, 2, 7, {0, 0, 0, 255, 255, 255, 128, 128, 128, 192, 192, 192}};
  // The last pixel's 254 is the one channel that differs from its neighbours in an otherwise white
  // pixel, and with the tinted first pixel it keeps the glyph in the three-channel form,
  // 102030FFFFFE.
  f.glyphs['B'] = {-1, -8, 1, 2, 7, {16, 32, 48, 255, 255, 254}};  // subpixel
  f.glyphs[0xE9] = {0, -9, 1, 1, -3, {1, 1, 1}};
  // The two faces share their glyphs and differ only in pattern, so an edit of the first match
  // leaves the second face whole.
  c.faces = {f, f};
  c.faces[1].pattern = "sans-serif:pixelsize=11:weight=bold";
  return c;
}

// The records edited and the digest made again, so only the edit decides.
std::string WithDigest(const std::string& records) {
  // The line takes 21 characters (four for "sum ", sixteen digits, the line end) and a terminator.
  // The digest covers the records alone, not this line.
  char sum[32];
  std::snprintf(sum, sizeof sum, "sum %016llX\n",
                static_cast<unsigned long long>(GlyphCacheDigest(records)));
  return records + sum;
}

TEST(GlyphCacheFile, WhatIsWrittenReadsBackTheSame) {
  GlyphCache c = Sample();
  std::string text = FormatGlyphCache(c);
  std::optional<GlyphCache> back = ParseGlyphCache(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c);
  EXPECT_NE(text.find("glyph 7 0 -8 2 2 g 00FF80C0\n"), std::string::npos) << "grey in one byte";
  EXPECT_NE(text.find("glyph 7 -1 -8 1 2 c 102030FFFFFE\n"), std::string::npos);
  GlyphCache bare;
  back = ParseGlyphCache(FormatGlyphCache(bare));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bare);
}

TEST(GlyphCacheFile, AnythingElseIsRefusedWhole) {
  const std::string good = FormatGlyphRecords(Sample());
  auto replaced = [&](const std::string& from, const std::string& to) {
    // A fresh copy for each edit, of which only the first match changes, so one bad record must be
    // enough to refuse the whole text.
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return WithDigest(s.replace(at, from.size(), to));
  };
  std::string changed = FormatGlyphCache(Sample());
  // 00FF80C0 becomes 10FF80C0, which is still well-formed coverage of the right length. Only the
  // digest, left as it was, can give the change away.
  changed[changed.find("00FF80C0")] = '1';
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"changed behind the program's back", changed},
      {"without its digest", good},
      {"its digest a digit short",
       [&] {
         // The last character is the line end, so the one before it is the digest's sixteenth
         // digit.
         std::string s = WithDigest(good);
         return s.erase(s.size() - 2, 1);
       }()},
      {"cut short", FormatGlyphCache(Sample()).substr(0, 4000)},
      {"another format's first line", replaced("trevolo-x11-glyphs 1", "trevolo-x11-glyphs 2")},
      {"a glyph too few", replaced("glyph 6\nend", "end")},
      {"a glyph too many", replaced("glyph 6\nend", "glyph 6\nglyph 6\nend")},
      {"a face without its file",
       replaced("file /usr/share/fonts/DejaVu%20Sans.ttf 1 759720 349027\n", "")},
      {"a face's file missing", replaced("Sans.ttf 1 759720 349027", "Sans.ttf -")},
      {"a display setting after the file",
       replaced("349027\nglyph", "349027\ndisplay x =1\nglyph")},
      {"a stamp after the faces", WithDigest(good + "stamp /x -\n")},
      {"an empty pattern", replaced("face sans-serif:pixelsize=11 ", "face % ")},
      {"a face with a field short", replaced(" 11 3 359", " 11 3")},
      {"coverage short", replaced("00FF80C0", "00FF80")},
      {"coverage long", replaced("00FF80C0", "00FF80C000")},
      {"coverage in lower case", replaced("102030FFFFFE", "102030fffffe")},
      {"grey written as three channels", replaced("g 00FF80C0", "c 000000FFFFFF808080C0C0C0")},
      {"a kind of coverage unknown", replaced("g 00FF80C0", "x 00FF80C0")},
      {"a glyph of no width with coverage", replaced("7 0 -8 2 2 g", "7 0 -8 0 2 g")},
      {"a glyph past the largest", replaced("7 0 -8 2 2 g 00FF80C0", "7 0 -8 256 1 g 00")},
      {"an advance past the reach", replaced("glyph -3", "glyph -1025")},
      {"two spaces", replaced("glyph 7 0", "glyph 7  0")},
      {"a number with a sign", replaced("glyph 7 0", "glyph +7 0")},
      {"a variable's name with a dot", replaced("env FC_LANG", "env FC.LANG")},
      {"a display setting without its mark", replaced("display screen =", "display screen ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseGlyphCache(c.text));
  }
}

TEST(GlyphCacheFile, LimitsAreKept) {
  GlyphCache c = Sample();
  // Exactly the limit must still be read, and one face more must not. Each later limit starts from
  // a new sample, so that no other excess decides the result.
  c.faces.resize(kCachedFaces, c.faces[0]);
  EXPECT_TRUE(ParseGlyphCache(FormatGlyphCache(c)));
  c.faces.push_back(c.faces[0]);
  EXPECT_FALSE(ParseGlyphCache(FormatGlyphCache(c)));
  c = Sample();
  c.stamps.resize(kCacheStamps + 1, c.stamps[0]);
  EXPECT_FALSE(ParseGlyphCache(FormatGlyphCache(c)));
  c = Sample();
  // One row of the greatest width, at three bytes a pixel, is accepted.
  c.faces[0].glyphs['C'] = {0, 0, kGlyphSide, 1, 1, std::vector<uint8_t>(kGlyphSide * 3, 9)};
  EXPECT_TRUE(ParseGlyphCache(FormatGlyphCache(c)));
}

TEST(GlyphCacheFile, StoredPrivatelyBesideTheFontMatches) {
  // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
  // X's.
  char dir[] = "/tmp/glyph_cache_test.XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const char* cache = getenv("XDG_CACHE_HOME");
  // The value is copied before setenv, which may make getenv's pointer stale. Afterwards that
  // pointer only tells whether the variable was set.
  std::string kept = cache ? cache : "";
  setenv("XDG_CACHE_HOME", dir, 1);
  std::string path = GlyphCachePath();
  EXPECT_EQ(path, std::string(dir) + "/trevolo/x11-glyphs");
  // Only the outer directory exists at this point, so a successful store has also made the
  // "trevolo" directory in it.
  ASSERT_TRUE(StoreGlyphCache(path, Sample()));
  std::optional<GlyphCache> back = LoadGlyphCache(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Sample());
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The added line is a plausible record, but it comes after the digest, so the load must refuse
  // the file.
  std::ofstream(path, std::ios::app) << "glyph 1\n";
  EXPECT_FALSE(LoadGlyphCache(path));
  cache ? setenv("XDG_CACHE_HOME", kept.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  ASSERT_EQ(std::system(("rm -rf '" + std::string(dir) + "'").c_str()), 0);
}

}  // namespace
}  // namespace drivers::x11
