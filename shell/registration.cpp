// The command-line scan and the registry keys that record the program's icon.
#include <cstring>
#include <memory>

#include <owl/cmdline.h>
#include <owl/registry.h>
#include <win32/ascii_case.h>

#include "app.h"

void SHELL_APP::InitInstance() {
  TApplication::InitInstance();
  HandleCommandLine(GetCmdLine());
}

void SHELL_APP::HandleCommandLine(const char* cmdLine) {
  static const char unregister[] = "unregister";
  TCmdLine cmd(cmdLine);
  while (cmd.Kind != TCmdLine::Done) {
    // Any prefix of "unregister", the empty one included, ignoring case.
    if (cmd.Kind == TCmdLine::Option && cmd.TokenLen <= sizeof unregister - 1 &&
        win32::EqualNoCase({cmd.Token, cmd.TokenLen}, {unregister, cmd.TokenLen})) {
      RemoveRegistration();
      return;
    }
    cmd.NextToken();
  }
  WriteRegistration();
}

void SHELL_APP::WriteRegistration() {
  std::unique_ptr<char[]> path(new char[MAX_PATH]);
  DWORD got = GetModuleFileNameA(GetInstance(), path.get(), MAX_PATH);
  // A cut-off path would name some other file: better no icon than a wrong one.
  if (got == 0 || got >= MAX_PATH) return;
  DWORD length = static_cast<DWORD>(std::strlen(path.get()));
  TRegKey key(TRegKey::GetClassesRoot(), SHELL_APP_KEY "\\DefaultIcon", KEY_ALL_ACCESS,
              TRegKey::CreateOK);
  RegSetValueA(key, nullptr, REG_SZ, path.get(), length);
}

void SHELL_APP::RemoveRegistration() {
  {
    TRegKey key(TRegKey::GetClassesRoot(), SHELL_APP_KEY, KEY_ALL_ACCESS, TRegKey::CreateOK);
    RegDeleteKeyA(key, "DefaultIcon");
  }
  {
    TRegKey key(TRegKey::GetClassesRoot(), SHELL_DOC_KEY, KEY_ALL_ACCESS, TRegKey::CreateOK);
    RegDeleteKeyA(key, "DefaultIcon");
  }
  RegDeleteKeyA(TRegKey::GetClassesRoot(), SHELL_APP_KEY);
}
