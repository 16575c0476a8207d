#include "owl/except.h"

#include <windows.h>

#include <cstdio>

#include "win32/driver.h"

int HandleGlobalException(xmsg& x, const char* caption, const char* /*canResume*/) {
  const char* title = caption ? caption : "Unhandled Exception";
  if (!win32::CurrentDriver().CanShowMessageBox()) {
    std::fprintf(stderr, "%s: %s\n", title, x.why().c_str());
  } else {
    MessageBoxA(nullptr, x.why().c_str(), title, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }
  return 1;
}
