/*
 * Opens fonts from a saved match while the library versions, environment and file stamps it was
 * saved under still agree, and otherwise asks fontconfig through Xft. The shared `prepared` state
 * carries the loaded cache and whether FcInit has succeeded, so Ready has to run before Configure.
 * MatchFont looks a request up by its substituted pattern text and falls back to a new match.
 * RememberFont then writes that match back, beside earlier ones that still apply.
 */
#include "font_match.h"

#include <fontconfig/fontconfig.h>
#include <stdlib.h>

#include <optional>

#include "font_cache.h"

namespace drivers::x11 {
namespace {

// What decides which configuration files fontconfig reads, and where.
const char* const kConfigurationVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",
};

// After Prepare, an empty cache means FcInit has been tried, while a cache that holds leaves
// `configured` false until something needs fontconfig's configuration.
struct Prepared {
  std::optional<FontCache> cache;  // only one that holds
  bool configured = false;         // fontconfig has read its configuration
};

// Empty until Ready fills it and again after ForgetFontMatch. No lock guards it, so a thread that
// prepares has to be done before another reads it.
std::optional<Prepared> prepared;

FontCache Header() {
  FontCache c;
  c.fontconfigVersion = static_cast<uint32_t>(FcGetVersion());
  c.xftVersion = static_cast<uint32_t>(XftGetVersion());
  for (const char* name : kConfigurationVariables) {
    const char* value = getenv(name);
    // An unset variable is kept apart from one set to nothing, so going from no HOME to an empty
    // HOME makes the cache stop holding.
    c.environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  return c;
}

bool Holds(const FontCache& cache) {
  FontCache now = Header();
  return cache.fontconfigVersion == now.fontconfigVersion && cache.xftVersion == now.xftVersion &&
         cache.environment == now.environment && StampsHold(cache.stamps);
}

Prepared Prepare() {
  Prepared p;
  std::string path = FontCachePath();
  if (!path.empty()) p.cache = LoadFontCache(path);
  // Dropping a stale cache here, before the next test, is what makes it lead to FcInit just as a
  // missing one does.
  if (p.cache && !Holds(*p.cache)) p.cache.reset();
  if (!p.cache) p.configured = FcInit();
  return p;
}

Prepared& Ready() {
  if (!prepared) prepared = Prepare();
  return *prepared;
}

// Needs `prepared` to be filled. After a cache that held, this is the first FcInit; after one that
// failed, it is another try.
void Configure() {
  if (!prepared->configured) prepared->configured = FcInit();
}

// The list fontconfig gives, each as it is now.
void Stamp(FcStrList* list, std::vector<FileStamp>* stamps) {
  if (!list) return;
  while (const FcChar8* path = FcStrListNext(list))
    stamps->push_back(StampOf(reinterpret_cast<const char*>(path)));
  // The paths belong to the list, so each has been made into a stamp before the list is released.
  FcStrListDone(list);
}

// The configuration files and font directories fontconfig read, and the user's own
// configuration where it could appear.
std::vector<FileStamp> ConfigurationStamps() {
  std::vector<FileStamp> stamps;
  Stamp(FcConfigGetConfigFiles(nullptr), &stamps);
  Stamp(FcConfigGetFontDirs(nullptr), &stamps);
  const char* home = getenv("HOME");
  const char* config = getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is passed over: with "conf" there and HOME=/home/u, the
  // directory is /home/u/.config. With no HOME either, the string stays empty and the loop below
  // is skipped.
  std::string xdg = config && config[0] == '/' ? std::string(config)
                    : home                     ? std::string(home) + "/.config"
                                               : std::string();
  if (!xdg.empty())
    for (const char* name : {"/fontconfig", "/fontconfig/conf.d", "/fontconfig/fonts.conf"})
      stamps.push_back(StampOf(xdg + name));
  if (home)
    for (const char* name : {"/.fonts.conf", "/.fonts.conf.d"})
      stamps.push_back(StampOf(std::string(home) + name));
  return stamps;
}

// The asked pattern with the display's defaults (the Xft resources, its dots an inch) and
// fontconfig's own (language, program): what decides the match besides the configuration.
std::string KeyOf(Display* display, int screen, const FcPattern* asked) {
  // Substitution changes the pattern it is given, so it works on a copy and MatchFont can still
  // pass the asked one to XftFontMatch.
  FcPattern* key = FcPatternDuplicate(asked);
  XftDefaultSubstitute(display, screen, key);
  FcChar8* text = FcNameUnparse(key);
  FcPatternDestroy(key);
  std::string s = text ? reinterpret_cast<const char*>(text) : "";
  FcStrFree(text);
  return s;
}

// One value of the match as the cache keeps it; false for a kind it does not keep.
bool ValueOf(const char* object, const FcValue& v, PatternValue* out) {
  // Filled aside and moved out at the end, so a refused kind leaves *out untouched.
  PatternValue p{object};
  switch (v.type) {
    case FcTypeInteger: p.type = PatternValue::Type::Integer, p.integer = v.u.i; break;
    case FcTypeBool: p.type = PatternValue::Type::Boolean, p.integer = v.u.b; break;
    case FcTypeDouble: p.type = PatternValue::Type::Double, p.numbers[0] = v.u.d; break;
    case FcTypeString:
      p.type = PatternValue::Type::Text;
      p.text = reinterpret_cast<const char*>(v.u.s);
      break;
    case FcTypeMatrix:
      p.type = PatternValue::Type::Matrix;
      // The order xx, xy, yx, yy has to stay the one PatternOf reads back.
      p.numbers[0] = v.u.m->xx, p.numbers[1] = v.u.m->xy;
      p.numbers[2] = v.u.m->yx, p.numbers[3] = v.u.m->yy;
      break;
    case FcTypeRange: {
      p.type = PatternValue::Type::Range;
      FcRangeGetDouble(v.u.r, &p.numbers[0], &p.numbers[1]);
      break;
    }
    default: return false;
  }
  *out = std::move(p);
  return true;
}

// The match's values but its character and language sets: Xft takes the characters from the
// font file itself.
std::vector<PatternValue> ValuesOf(const FcPattern* pattern) {
  std::vector<PatternValue> values;
  FcPatternIter it;
  FcPatternIterStart(pattern, &it);
  // An empty pattern has no valid first position, and the do loop would read one before testing.
  if (!FcPatternIterIsValid(pattern, &it)) return values;
  do {
    const char* object = FcPatternIterGetObject(pattern, &it);
    // An object with several values gives one entry for each, in order: two families become two
    // entries with the same object name, which PatternOf appends in turn.
    for (int i = 0, n = FcPatternIterValueCount(pattern, &it); i < n; ++i) {
      FcValue v;
      PatternValue p;
      if (FcPatternIterGetValue(pattern, &it, i, &v, nullptr) == FcResultMatch &&
          ValueOf(object, v, &p))
        values.push_back(std::move(p));
    }
  } while (FcPatternIterNext(pattern, &it));
  return values;
}

// Rebuilds what ValuesOf took apart. The caller owns the result, and a single value that cannot be
// added gives null, not a partial pattern.
FcPattern* PatternOf(const std::vector<PatternValue>& values) {
  FcPattern* pattern = FcPatternCreate();
  for (const PatternValue& p : values) {
    FcValue v{};
    // Declared outside the switch because v.u.m points at it until FcPatternAdd has copied the
    // value.
    FcMatrix matrix;
    FcRange* range = nullptr;
    switch (p.type) {
      case PatternValue::Type::Integer:
        v.type = FcTypeInteger, v.u.i = static_cast<int>(p.integer);
        break;
      case PatternValue::Type::Boolean:
        v.type = FcTypeBool, v.u.b = static_cast<FcBool>(p.integer);
        break;
      case PatternValue::Type::Double: v.type = FcTypeDouble, v.u.d = p.numbers[0]; break;
      case PatternValue::Type::Text:
        v.type = FcTypeString, v.u.s = reinterpret_cast<const FcChar8*>(p.text.c_str());
        break;
      case PatternValue::Type::Matrix:
        matrix = {p.numbers[0], p.numbers[1], p.numbers[2], p.numbers[3]};
        v.type = FcTypeMatrix, v.u.m = &matrix;
        break;
      case PatternValue::Type::Range:
        range = FcRangeCreateDouble(p.numbers[0], p.numbers[1]);
        v.type = FcTypeRange, v.u.r = range;
        break;
    }
    bool added = (p.type != PatternValue::Type::Range || range) &&
                 FcPatternAdd(pattern, p.object.c_str(), v, FcTrue);
    // The pattern holds its own copy of the range by now, so this one is released whether or not
    // the add succeeded.
    if (range) FcRangeDestroy(range);
    if (!added) {
      FcPatternDestroy(pattern);
      return nullptr;
    }
  }
  return pattern;
}

XftFont* OpenCached(Display* display, const CachedFont& cached) {
  // Rewriting a font file in place need not change its directory's stamp, so the file is checked
  // by itself.
  if (StampOf(cached.file.path) != cached.file) return nullptr;
  FcPattern* pattern = PatternOf(cached.values);
  if (!pattern) return nullptr;
  XftFont* font = XftFontOpenPattern(display, pattern);  // owns the pattern from here
  if (!font) FcPatternDestroy(pattern);
  return font;
}

}  // namespace

void PrepareFontMatch() { Ready(); }

std::vector<FileStamp> MatchStamps() {
  if (prepared && prepared->cache) return prepared->cache->stamps;  // as they are now
  Ready();
  Configure();
  return ConfigurationStamps();
}

void FinishFontMatch() {
  // FcFini discards the configuration, so a `configured` left true would keep Configure from
  // reading it again.
  ForgetFontMatch();
  FcFini();
}

void ForgetFontMatch() { prepared.reset(); }

MatchedFont MatchFont(Display* display, int screen, const char* pattern) {
  Prepared& p = Ready();  // no fontconfig call beside the thread's
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!asked) return {};
  MatchedFont m;
  m.key = KeyOf(display, screen, asked);
  if (p.cache) {
    for (const CachedFont& cached : p.cache->fonts) {
      if (cached.key != m.key) continue;
      if ((m.font = OpenCached(display, cached))) {
        FcPatternDestroy(asked);
        m.letters = cached.letters;
        // An empty key makes RememberFont return early, as this font is already in the cache.
        m.key.clear();
        return m;
      }
      // RememberFont keeps one entry a key, so once that entry fails to open there is no other to
      // try, and a new match follows.
      break;
    }
  }
  Configure();
  FcResult result;
  FcPattern* match = XftFontMatch(display, screen, asked, &result);
  FcPatternDestroy(asked);
  // Xft takes over the pattern only when the open succeeds. On failure the font stays null, which
  // RememberFont refuses.
  if (match && !(m.font = XftFontOpenPattern(display, match))) FcPatternDestroy(match);
  return m;
}

void RememberFont(const MatchedFont& match, int letters) {
  std::string path = FontCachePath();
  FcChar8* file = nullptr;
  if (path.empty() || match.key.empty() || !match.font || !prepared ||
      FcPatternGetString(match.font->pattern, FC_FILE, 0, &file) != FcResultMatch)
    return;
  CachedFont font{match.key, StampOf(reinterpret_cast<const char*>(file)), letters,
                  ValuesOf(match.font->pattern)};
  if (!font.file.present || font.values.empty() || font.values.size() > kCachedValues) return;
  FontCache now = Header();
  now.stamps = ConfigurationStamps();
  if (now.stamps.size() > kCacheStamps) return;
  // Goes in first, so when kCachedFonts is reached it is the entries at the end of the old list
  // that fall out.
  now.fonts.push_back(std::move(font));
  // The fonts of other patterns (another program's, the bold caption font) stay while what they
  // were matched against is what this match was.
  const std::optional<FontCache>& old = prepared->cache;
  if (old && old->stamps == now.stamps && old->environment == now.environment)
    for (const CachedFont& f : old->fonts)
      if (f.key != match.key && now.fonts.size() < kCachedFonts) now.fonts.push_back(f);
  // The cache in memory is replaced only once the file is stored, so a failed write leaves the old
  // one in use.
  if (FormatFontCache(now).size() <= kFontCacheBytes && StoreFontCache(path, now))
    prepared->cache = std::move(now);
}

}  // namespace drivers::x11
