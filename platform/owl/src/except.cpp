#include "owl/except.h"

#include <windows.h>

#include <cstdio>
#include <typeinfo>

#include "win32/driver.h"

int HandleGlobalException(xmsg& x, const char* caption, const char* /*canResume*/) {
  const char* title = caption ? caption : "Unhandled Exception";
  // The null driver has no screen to show a box on, and nobody to answer one.
  if (typeid(win32::CurrentDriver()) == typeid(win32::Driver)) {
    std::fprintf(stderr, "%s: %s\n", title, x.why().c_str());
  } else {
    MessageBoxA(nullptr, x.why().c_str(), title, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }
  return 1;
}
