#include "font_faces.h"

#include <X11/extensions/Xrender.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>

namespace drivers::x11 {
namespace {

// What decides which font fontconfig matches and how Xft renders it, besides the files the
// cache stamps: fontconfig's and Xlib's configuration paths, the language, the desktop, the
// libraries the process loads, and every variable of fontconfig's and Xft's own.
const char* const kVariables[] = {
    "HOME",
    "LANG",
    "LANGUAGE",
    "LC_ALL",
    "LC_CTYPE",
    "LC_MESSAGES",
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "XDG_CONFIG_HOME",
    "XDG_CONFIG_DIRS",
    "XDG_DATA_HOME",
    "XDG_DATA_DIRS",
    "XDG_CACHE_HOME",
    "XDG_CURRENT_DESKTOP",
    "XENVIRONMENT",
    "LD_LIBRARY_PATH",
    "LD_PRELOAD",
};
const char* const kVariablePrefixes[] = {"FC_", "XFT_"};

struct Found {
  std::optional<GlyphCache> cache;  // only one whose variables and stamps hold
  const TextBackend* backend = nullptr;
  bool prepared = false;
  std::optional<Settings> display;  // this display's, once asked
};

std::future<Found> finding;
std::optional<Found> found;

Variables Environment() {
  Variables v;
  for (const char* name : kVariables) {
    const char* value = getenv(name);
    v.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  Variables own;
  for (char** e = environ; *e; ++e) {
    std::string_view entry = *e;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    for (const char* prefix : kVariablePrefixes)
      if (entry.substr(0, std::strlen(prefix)) == prefix && Name(entry.substr(0, eq)))
        own.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
  }
  std::sort(own.begin(), own.end());
  v.insert(v.end(), own.begin(), own.end());
  return v;
}

// What Xft reads of the display for its defaults: the resources, the screen's size (its dots an
// inch), RENDER and the screen's subpixel order; and fontconfig the program's name.
Settings DisplaySettings(Display* display, int screen) {
  const char* resources = XResourceManagerString(display);
  std::string size = std::to_string(DisplayWidth(display, screen)) + ' ' +
                     std::to_string(DisplayHeight(display, screen)) + ' ' +
                     std::to_string(DisplayWidthMM(display, screen)) + ' ' +
                     std::to_string(DisplayHeightMM(display, screen)) + ' ' +
                     std::to_string(DefaultDepth(display, screen));
  int event = 0, error = 0;
  std::string render = "none";
  if (XRenderQueryExtension(display, &event, &error))
    render = std::to_string(XRenderQuerySubpixelOrder(display, screen));
  return {{"resources", resources ? std::string("=") + resources : "-"},
          {"screen", size},
          {"render", render},
          {"program", program_invocation_short_name}};
}

// Where Xlib reads resources from when the display has none, and beside them.
std::vector<FileStamp> ResourceStamps() {
  std::vector<FileStamp> stamps;
  const char* home = getenv("HOME");
  if (home) stamps.push_back(StampOf(std::string(home) + "/.Xdefaults"));
  if (const char* file = getenv("XENVIRONMENT")) {
    stamps.push_back(StampOf(file));
  } else if (home) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    stamps.push_back(StampOf(std::string(home) + "/.Xdefaults-" + host));
  }
  return stamps;
}

std::optional<GlyphCache> Holding() {
  std::string path = GlyphCachePath();
  std::optional<GlyphCache> cache;
  if (!path.empty()) cache = LoadGlyphCache(path);
  if (cache && !(cache->environment == Environment() && StampsHold(cache->stamps))) cache.reset();
  return cache;
}

Found Backend(Found f) {
  if ((f.backend = LoadTextBackend())) {
    f.backend->prepare();
    f.prepared = true;
  }
  return f;
}

Found& Ready() {
  if (finding.valid()) found = finding.get();
  if (!found) found = Backend({Holding()});
  return *found;
}

}  // namespace

// The glyph cache is read here: a small file, and on its own thread its pages would stay in a
// heap of that thread's. Only the text module's preparing (fontconfig's configuration, tens of
// millions of instructions) overlaps with the connection.
void PrepareFaces() {
  if (finding.valid() || found) return;
  if (std::optional<GlyphCache> cache = Holding()) {
    found = Found{std::move(cache)};
    return;
  }
  finding = std::async(std::launch::async, [] { return Backend({}); });
}

void FinishFaces() {
  if (finding.valid()) found = finding.get();
  if (found && found->backend) found->backend->finish();
  found.reset();
}

void ForgetFaces() {
  if (finding.valid()) found = finding.get();
  if (found && found->backend) found->backend->forget();
  found.reset();
}

CachedFace* CachedFaceFor(Display* display, int screen, const std::string& pattern) {
  Found& f = Ready();
  if (!f.cache) return nullptr;
  if (!f.display) f.display = DisplaySettings(display, screen);
  for (CachedFace& face : f.cache->faces)
    if (face.pattern == pattern && face.display == *f.display)
      return StampOf(face.file.path) == face.file ? &face : nullptr;
  return nullptr;
}

const TextBackend* PreparedBackend() {
  Found& f = Ready();
  if (!f.backend) f.backend = LoadTextBackend();
  if (f.backend && !f.prepared) {
    f.backend->prepare();
    f.prepared = true;
  }
  return f.backend;
}

void StoreFaces(Display* display, int screen, std::vector<CachedFace> faces) {
  std::string path = GlyphCachePath();
  const TextBackend* backend = PreparedBackend();
  if (path.empty() || !backend) return;
  GlyphCache now;
  now.environment = Environment();
  backend->stamps(&now.stamps);
  for (const FileStamp& s : ResourceStamps()) now.stamps.push_back(s);
  if (now.stamps.size() > kCacheStamps) return;
  if (!found->display) found->display = DisplaySettings(display, screen);
  for (CachedFace& f : faces) f.display = *found->display;
  now.faces = std::move(faces);
  // Other patterns and other displays' faces stay while what they were found under holds.
  const std::optional<GlyphCache>& old = found->cache;
  if (old && old->stamps == now.stamps)
    for (const CachedFace& f : old->faces)
      if (!f.pattern.empty() && now.faces.size() < kCachedFaces &&
          std::none_of(now.faces.begin(), now.faces.end(), [&](const CachedFace& n) {
            return n.pattern == f.pattern && n.display == f.display;
          }))
        now.faces.push_back(f);
  if (FormatGlyphCache(now).size() <= kGlyphCacheBytes && StoreGlyphCache(path, now))
    found->cache = std::move(now);
}

}  // namespace drivers::x11
