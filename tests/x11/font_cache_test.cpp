// The font match cache's file: what is written reads back the same, anything else is refused
// whole, and its stamps see a file changed, replaced, appearing or gone.
#include "font_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace drivers::x11 {
namespace {

using Type = PatternValue::Type;

// The values are picked to be hard to write down and read back: spaces, a percent sign, a newline
// and bytes outside ASCII in paths, an empty text, the lowest 32-bit integer, a fraction with no
// exact decimal form. The refusal cases below search for pieces of this sample's written form,
// such as "letters 359" or " 2940 676", so a change here has to be followed there.
FontCache Sample() {
  FontCache c;
  c.fontconfigVersion = 21401, c.xftVersion = 20306;
  // An unset variable (nullopt) and one set to nothing are different states, and the comparison
  // after reading back fails if the file merges them.
  c.environment = {{"HOME", "/home/a user"}, {"FONTCONFIG_FILE", std::nullopt}, {"EMPTY", ""}};
  c.stamps = {{"/etc/fonts/fonts.conf", true, 1675203848000000001, 2940, 676},
              {"/home/a user/.fonts.conf", false},
              {"/odd/%path\nwith\x01\xff-", true, -5, 0, 1}};
  CachedFont f;
  f.key = "sans-7.9:pixelsize=11:dpi=100.03";
  f.file = {"/usr/share/fonts/DejaVu Sans.ttf", true, 1, 759720, 349027};
  f.letters = 359;
  f.values = {{"family", Type::Text, 0, {}, "DejaVu Sans"},
              {"family", Type::Text, 0, {}, ""},
              {"pixelsize", Type::Double, 0, {11.0 / 3}},
              {"index", Type::Integer, -2147483648LL},
              {"antialias", Type::Boolean, 1},
              {"matrix", Type::Matrix, 0, {1, 0.2, -0.2, 1e-300}},
              {"weight", Type::Range, 0, {80, 200}}};
  // Two fonts alike but for their keys. A search for a font's text finds the first one, so the
  // second stays well formed while the first is damaged.
  c.fonts = {f, f};
  c.fonts[1].key = "sans:weight=bold";
  return c;
}

TEST(FontCacheFile, WhatIsWrittenReadsBackTheSame) {
  FontCache c = Sample();
  // Equality covers the doubles too, so they need enough digits to come back exactly: 11.0 / 3 is
  // written as 3.6666666666666665.
  std::optional<FontCache> back = ParseFontCache(FormatFontCache(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c);
  FontCache bare;  // no variables, stamps or fonts
  back = ParseFontCache(FormatFontCache(bare));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bare);
}

TEST(FontCacheFile, AnythingElseIsRefusedWhole) {
  const std::string good = FormatFontCache(Sample());
  // Damages the first occurrence in a fresh copy of the good text, so a case carries its own fault
  // and none of another's. The check reports a search text that the sample no longer produces,
  // which would otherwise leave the case without its fault.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // Several cases sit just past an edge: 4294967296 is 2 to the 32nd, and -2147483649 is one below
  // the integer the sample holds. Others give a second spelling of something readable, such as %41
  // for a plain A or +359 for 359, and these are refused as well.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another format's first line", replaced("trevolo-x11-fonts 1", "trevolo-x11-fonts 2")},
      {"cut short within a line", good.substr(0, good.size() - 1)},
      {"cut short within a font", good.substr(0, good.find("value matrix"))},
      {"no versions", replaced("versions 21401 20306\n", "")},
      {"a version past 32 bits", replaced("versions 21401", "versions 4294967296")},
      {"two spaces", replaced("letters 359", "letters  359")},
      {"a trailing space", replaced("letters 359", "letters 359 ")},
      {"an unknown record", replaced("stamp /etc", "stump /etc")},
      {"a stamp after the fonts", good + "stamp /x -\n"},
      {"a stamp with a field short", replaced(" 2940 676", " 2940")},
      {"a negative size", replaced(" 2940 676", " -2940 676")},
      {"a number with a sign", replaced("letters 359", "letters +359")},
      {"a lower-case escape", replaced("%20", "%2a")},
      {"an escape of a plain character", replaced("%20", "%41")},
      {"an escape cut short", replaced("/odd/%25", "/odd/%2")},
      {"a control character", replaced("a%20user", "a\tuser")},
      {"an empty path", replaced("stamp /etc/fonts/fonts.conf", "stamp %")},
      {"a font without its file", replaced("file /usr", "letters 1\nfile /usr")},
      {"a file line with nothing after it",
       replaced("file /usr/share/fonts/DejaVu%20Sans.ttf 1 759720 349027", "file")},
      {"a font's file missing", replaced("Sans.ttf 1 759720 349027", "Sans.ttf -")},
      {"a font without values", replaced("letters 359\nvalue", "letters 359\nend\nvalue")},
      {"a value of an unknown type", replaced("index i", "index x")},
      {"an integer past 32 bits", replaced("-2147483648", "-2147483649")},
      {"a boolean past don't-care", replaced("antialias b 1", "antialias b 3")},
      {"not a number", replaced("pixelsize d 3.6666666666666665", "pixelsize d nan")},
      {"infinity", replaced("pixelsize d 3.6666666666666665", "pixelsize d inf")},
      {"out of range", replaced("pixelsize d 3.6666666666666665", "pixelsize d 1e999")},
      {"a matrix short", replaced(" -0.20000000000000001 ", " ")},
      {"a text without its mark", replaced("value family s =DejaVu", "value family s DejaVu")},
      {"an object name with a dot", replaced("value index", "value in.dex")},
      {"an empty key", replaced("font sans-7.9", "font %")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseFontCache(c.text));
  }
}

TEST(FontCacheFile, LimitsAreKept) {
  FontCache c = Sample();
  // Exactly kCachedFonts fonts are still read and one more is not. The added fonts are copies with
  // the same key, so a repeated key is no reason for refusal here.
  c.fonts.resize(kCachedFonts, c.fonts[0]);
  EXPECT_TRUE(ParseFontCache(FormatFontCache(c)));
  c.fonts.push_back(c.fonts[0]);
  EXPECT_FALSE(ParseFontCache(FormatFontCache(c)));
  // Starting from a new sample leaves one limit exceeded at a time; otherwise the surplus fonts
  // would already explain the refusal.
  c = Sample();
  c.fonts[0].values.resize(kCachedValues + 1, c.fonts[0].values[0]);
  EXPECT_FALSE(ParseFontCache(FormatFontCache(c)));
  c = Sample();
  c.stamps.resize(kCacheStamps + 1, c.stamps[0]);
  EXPECT_FALSE(ParseFontCache(FormatFontCache(c)));
}

class FontCacheFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/font_cache_test.XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }
  // Opening truncates an existing file in place, so it stays the same file with new contents. The
  // temporary stream closes at the end of the statement, so a stamp taken next sees the whole
  // text.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string dir_;
};

TEST_F(FontCacheFiles, StampsSeeAFileChangedReplacedAppearingOrGone) {
  std::string file = dir_ + "/fonts.conf", later = dir_ + "/later.conf";
  Write(file, "<fontconfig/>");
  // A missing file gets a stamp too, and that stamp holds for as long as the file stays missing. A
  // directory can be stamped like a file.
  std::vector<FileStamp> stamps = {StampOf(file), StampOf(later), StampOf(dir_)};
  EXPECT_TRUE(stamps[0].present);
  EXPECT_FALSE(stamps[1].present);
  EXPECT_TRUE(StampsHold(stamps));
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"the time changed",
       [&] {
         timeval times[2] = {{1000, 0}, {1000, 0}};
         utimes(file.c_str(), times);
       }},
      {"the same time, another length",
       [&] {
         struct stat st;
         // The times are read before the write and put back after it, to the nanosecond. The file
         // and its modification time stay the same, while the length goes from 13 to 25 bytes.
         stat(file.c_str(), &st);
         Write(file, "<fontconfig></fontconfig>");
         timespec times[2] = {st.st_atim, st.st_mtim};
         utimensat(AT_FDCWD, file.c_str(), times, 0);
       }},
      {"replaced by another file",
       [&] {
         struct stat st;
         stat(file.c_str(), &st);
         // The new file is made while the old one still exists, so the two cannot share an inode.
         // Length and modification time match, which leaves the file's identity as the difference.
         Write(file + ".new", "<fontconfig/>");
         timespec times[2] = {st.st_atim, st.st_mtim};
         utimensat(AT_FDCWD, (file + ".new").c_str(), times, 0);
         rename((file + ".new").c_str(), file.c_str());
       }},
      {"one appearing", [&] { Write(later, ""); }},
      {"one gone", [&] { unlink(file.c_str()); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Puts back the starting state, since an earlier change may have removed the file, aged it or
    // created the later one. The stamps are then taken anew and must hold before the change, so
    // that their failing afterwards is due to that change.
    Write(file, "<fontconfig/>");
    unlink(later.c_str());
    stamps = {StampOf(file), StampOf(later)};
    ASSERT_TRUE(StampsHold(stamps));
    c.change();
    EXPECT_FALSE(StampsHold(stamps));
  }
}

TEST_F(FontCacheFiles, StoredPrivatelyAndLoadedBack) {
  // Neither directory above the file exists yet, so storing has to create them as well.
  std::string path = dir_ + "/cache/trevolo/x11-fonts";
  FontCache c = Sample();
  ASSERT_TRUE(StoreFontCache(path, c));
  std::optional<FontCache> back = LoadFontCache(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c);
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/cache/trevolo").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Stored again over it, and nothing left beside it.
  c.fonts.pop_back();
  // One font fewer makes a shorter text, so anything left over from the first store would show in
  // the comparison.
  ASSERT_TRUE(StoreFontCache(path, c));
  EXPECT_EQ(*LoadFontCache(path), c);
  // ls -A also counts names starting with a dot, so a hidden temporary file would be noticed.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "/cache/trevolo' | wc -l) = 1").c_str()), 0);
}

TEST_F(FontCacheFiles, OnlyARegularFileIsRead) {
  std::string path = dir_ + "/x11-fonts";
  // The link's target holds a good cache, so its contents give no reason to refuse it.
  Write(dir_ + "/real", FormatFontCache(Sample()));
  ASSERT_EQ(symlink((dir_ + "/real").c_str(), path.c_str()), 0);
  EXPECT_FALSE(LoadFontCache(path));  // not through a link
  // The name has to be free again before the next kind of file is made, because mkfifo fails on an
  // existing one. This removes the link and leaves its target.
  unlink(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(LoadFontCache(path));  // nor from a pipe, which would hang the start
  unlink(path.c_str());
  // The padding alone is kFontCacheBytes long, so the file is too large whatever the length of the
  // text before it.
  Write(path, FormatFontCache(Sample()) + std::string(kFontCacheBytes, '\n'));
  EXPECT_FALSE(LoadFontCache(path));  // nor past its size
  EXPECT_FALSE(LoadFontCache(dir_ + "/missing"));
}

TEST(FontCachePath, FromTheCacheHomeOrTheHome) {
  const char* cache = getenv("XDG_CACHE_HOME");
  const char* home = getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned.
  // Afterwards the old pointers serve just to tell an unset variable from an empty one.
  std::string keptCache = cache ? cache : "", keptHome = home ? home : "";
  // A null pointer means the variable is unset. Without an absolute cache home the path falls back
  // to .cache under the home, and without an absolute home either it is empty.
  const struct {
    const char* cache;
    const char* home;
    const char* path;
  } cases[] = {
      {"/c", "/h", "/c/trevolo/x11-fonts"},
      {nullptr, "/h", "/h/.cache/trevolo/x11-fonts"},
      {"relative", "/h", "/h/.cache/trevolo/x11-fonts"},  // the directory specification's rule
      {"", "/h", "/h/.cache/trevolo/x11-fonts"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    c.cache ? setenv("XDG_CACHE_HOME", c.cache, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    // A failed EXPECT carries on, where an ASSERT would return before the environment is put back
    // for the tests that follow in this process.
    EXPECT_EQ(FontCachePath(), c.path);
  }
  cache ? setenv("XDG_CACHE_HOME", keptCache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  home ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace drivers::x11
