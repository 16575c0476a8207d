// The application class of the program being built: SHELL_APP (program.h).
#pragma once

#include <owl/applicat.h>

#include "program.h"

class SHELL_APP : public TApplication {
 public:
  SHELL_APP() : TApplication(SHELL_APP_NAME, ::Module, nullptr) {}
  ~SHELL_APP() override {}

  void InitMainWindow() override;
  void InitInstance() override;

  void HandleCommandLine(const char* cmdLine);
  void WriteRegistration();
  void RemoveRegistration();

  void CmAbout();

  DECLARE_RESPONSE_TABLE(SHELL_APP);
};

int AppMain(int argc, char* argv[]);
