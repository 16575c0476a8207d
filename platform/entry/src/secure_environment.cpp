// A process with more rights than its user (file capabilities, set-user-ID) must not let that user
// steer the libraries it starts with files of their choosing. glibc drops its own unsafe
// variables in secure execution, and this system's own code reads its variables with
// secure_getenv; what is left are the variables other libraries read with getenv, cleared here
// before any of them starts.
#include <sys/auxv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display.h"
#include "trusted_objects.h"

extern char** environ;

namespace entry {
namespace {

// curses (ncurses(3X)): the terminal descriptions' places (HOME for ~/.terminfo), and the
// settings that change how it drives the terminal. Every NCURSES_* goes too.
constexpr const char* kCurses[] = {
    "TERMINFO", "TERMINFO_DIRS", "TERMCAP", "TERMPATH",          "HOME", "LINES", "COLUMNS",
    "ESCDELAY", "BAUDRATE",      "CC",      "MOUSE_BUTTONS_123",
};
// SQLite: where it puts its temporary files (TMPDIR, which it also reads, glibc drops).
constexpr const char* kSqlite[] = {"SQLITE_TMPDIR"};
// The X display's libraries (Xlib, Xft, fontconfig, FreeType): the files they parse, which a
// user could write (locale and compose tables, font configurations, FreeType's properties).
// DISPLAY and XAUTHORITY stay: they name the user's own display and its key, which the window
// needs. Every FONTCONFIG_* goes too.
// Xlib's locale modules (XLOCALELIBDIR, code it loads) and colour database, Xcursor's cursor
// files, and fontconfig's user configuration and cache (XDG_CONFIG_HOME, XDG_CACHE_HOME: a user's
// fonts.conf names directories to parse fonts from and to write caches into).
constexpr const char* kX11[] = {
    "XLOCALEDIR",      "XCOMPOSEFILE",        "XCOMPOSECACHE", "XKEYSYMDB",
    "XERRORDB",        "XENVIRONMENT",        "XAPPLRESDIR",   "XUSERFILESEARCHPATH",
    "XFILESEARCHPATH", "FREETYPE_PROPERTIES", "XLOCALELIBDIR", "XCMSDB",
    "XCURSOR_PATH",    "XDG_CONFIG_HOME",     "XDG_CACHE_HOME"};
// The registry's store and its other files; read with secure_getenv, taken out so no child sees
// them either.
constexpr const char* kOwn[] = {"XDG_DATA_HOME"};

// fontconfig parses fonts from XDG_DATA_DIRS' fonts/ folders: only those no other user can
// change stay (none left: fontconfig's default, the system's).
void KeepSystemDataDirs() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  if (!dirs) return;
  std::string kept, all = dirs;
  for (size_t at = 0; at <= all.size();) {
    size_t end = std::min(all.find(':', at), all.size());
    std::string dir = all.substr(at, end - at);
    if (!dir.empty() && dir[0] == '/' && WhyReplaceable(dir).empty())
      kept += (kept.empty() ? "" : ":") + dir;
    at = end + 1;
  }
  if (kept.empty()) unsetenv("XDG_DATA_DIRS");
  else setenv("XDG_DATA_DIRS", kept.c_str(), 1);
}

bool Prefixed(const char* entry, const char* prefix) {
  return std::strncmp(entry, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

void ClearUnsafeEnvironment() {
  if (!getauxval(AT_SECURE)) return;
  for (const char* name : kCurses) unsetenv(name);
  for (const char* name : kSqlite) unsetenv(name);
  for (const char* name : kX11) unsetenv(name);
  for (const char* name : kOwn) unsetenv(name);
  KeepSystemDataDirs();
  std::vector<std::string> prefixed;
  for (char** e = environ; e && *e; ++e) {
    if (!Prefixed(*e, "NCURSES_") && !Prefixed(*e, "TREVOLO_") && !Prefixed(*e, "FONTCONFIG_"))
      continue;
    const char* eq = std::strchr(*e, '=');
    prefixed.emplace_back(*e, eq ? static_cast<size_t>(eq - *e) : std::strlen(*e));
  }
  for (const std::string& name : prefixed) unsetenv(name.c_str());
}

}  // namespace entry
