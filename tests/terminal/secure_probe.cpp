// A program on the process entry that touches nothing but the terminal: it writes to the file its
// command line names whether it runs in secure execution and which of the variables libraries
// read are still in its environment, then ends.
#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "owl/winmain.h"
#include "win32/resource.h"

const ResourceTable ProgramResources = {nullptr, 0};

namespace {

// What fontconfig makes of the environment, as the X display's libraries would start it: the
// configuration files it read, and the font and cache directories they gave it.
void ReportFontconfig(FILE* out) {
  void* fc = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!fc) return;
  using Config = void*;
  using List = void*;
  auto load = reinterpret_cast<Config (*)()>(dlsym(fc, "FcInitLoadConfigAndFonts"));
  auto next = reinterpret_cast<const char* (*)(List)>(dlsym(fc, "FcStrListNext"));
  auto done = reinterpret_cast<void (*)(List)>(dlsym(fc, "FcStrListDone"));
  if (!load || !next || !done) return;
  Config config = load();
  for (const char* kind :
       {"FcConfigGetConfigFiles", "FcConfigGetFontDirs", "FcConfigGetCacheDirs"}) {
    auto get = reinterpret_cast<List (*)(Config)>(dlsym(fc, kind));
    List list = get ? get(config) : nullptr;
    if (!list) continue;
    while (const char* entry = next(list)) std::fprintf(out, "%s: %s\n", kind, entry);
    done(list);
  }
  if (auto destroy = reinterpret_cast<void (*)(Config)>(dlsym(fc, "FcConfigDestroy")))
    destroy(config);
  if (auto fini = reinterpret_cast<void (*)()>(dlsym(fc, "FcFini"))) fini();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  FILE* out = std::fopen(cmdLine, "w");
  if (!out) return 1;
  std::fprintf(out, "secure=%lu\n", getauxval(AT_SECURE));
  for (const char* name : {"TERMINFO",
                           "TERMINFO_DIRS",
                           "TERMCAP",
                           "HOME",
                           "LINES",
                           "COLUMNS",
                           "ESCDELAY",
                           "NCURSES_NO_UTF8_ACS",
                           "SQLITE_TMPDIR",
                           "XDG_DATA_HOME",
                           "XDG_CONFIG_HOME",
                           "XDG_CACHE_HOME",
                           "XDG_DATA_DIRS",
                           "TREVOLO_BACKEND",
                           "TERM",
                           "XLOCALEDIR",
                           "XLOCALELIBDIR",
                           "XCURSOR_PATH",
                           "FONTCONFIG_FILE",
                           "DISPLAY"})
    if (const char* value = std::getenv(name)) std::fprintf(out, "%s=%s\n", name, value);
  ReportFontconfig(out);
  std::fclose(out);
  return 0;
}
