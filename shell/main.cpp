// The program's entry: WinMain records the start parameters with the platform and runs AppMain.
#include <windows.h>

#include <owl/except.h>
#include <owl/module.h>
#include <owl/winmain.h>

#include "app.h"

const char* const kProgramUsage =
    "  -unregister      remove the program's registry keys, then run; any prefix of it will\n"
    "                   do, in any case and with / as well as -: -u, /U, -unreg\n"
    "Other switches are ignored.\n";

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
  try {
    if (!::Module) {
      static TModule module(nullptr, hInstance);
      ::Module = &module;
    }
    TApplication::InitHInstance = hInstance;
    TApplication::InitHPrevInstance = hPrevInstance;
    TApplication::GetInitCmdLine() = cmdLine;
    TApplication::InitCmdShow = cmdShow;
    return AppMain(_argc, _argv);
  } catch (xmsg& x) {
    return ::HandleGlobalException(x, nullptr, nullptr);
  }
}

int AppMain(int, char*[]) {
  SHELL_APP app;
  return app.Run();
}
