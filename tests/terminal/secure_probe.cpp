// A program on the process entry that touches nothing but the terminal: it writes to the file its
// command line names whether it runs in secure execution and which of the variables libraries
// read are still in its environment, then ends.
#include <sys/auxv.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "owl/winmain.h"
#include "win32/resource.h"

const ResourceTable ProgramResources = {nullptr, 0};

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  FILE* out = std::fopen(cmdLine, "w");
  if (!out) return 1;
  std::fprintf(out, "secure=%lu\n", getauxval(AT_SECURE));
  for (const char* name : {"TERMINFO", "TERMINFO_DIRS", "TERMCAP", "HOME", "LINES", "COLUMNS",
                           "ESCDELAY", "NCURSES_NO_UTF8_ACS", "SQLITE_TMPDIR", "XDG_DATA_HOME",
                           "TREVOLO_BACKEND", "TERM", "XLOCALEDIR", "FONTCONFIG_FILE", "DISPLAY"})
    if (const char* value = std::getenv(name)) std::fprintf(out, "%s=%s\n", name, value);
  std::fclose(out);
  return 0;
}
