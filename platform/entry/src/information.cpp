#include "information.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "display.h"

#include "owl/winmain.h"

namespace entry {
namespace {

// A string of the program's version block (its RT_VERSION 1), or null.
const char* VersionText(const char* name) {
  HINSTANCE module = RegisterModuleResources(&ProgramResources);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
  const auto* info = found ? static_cast<const VersionInfo*>(
                                 LockResource(LoadResource(module, found)))
                           : nullptr;
  for (size_t i = 0; info && i < info->stringCount; ++i)
    if (std::strcmp(info->strings[i].name, name) == 0) return info->strings[i].value;
  return nullptr;
}

void PrintVersion(const char* program) {
  const char* version = VersionText("ProductVersion");
  const char* copyright = VersionText("LegalCopyright");
  std::printf("%s%s%s\n", program, version ? " " : "", version ? version : "");
  if (copyright) std::printf("%s\n", copyright);
}

void PrintUsage(const char* program) {
  const char* product = VersionText("ProductName");
  std::string displays = DisplayNames();
  std::printf("Usage: %s [OPTION]...\n", program);
  std::printf(
      "Shows %s's window in this terminal, or on the X display when there is no terminal\n"
      "(or on the display --display or TREVOLO_DISPLAY names).\n\nOptions:\n",
      product ? product : program);
  std::printf(
      "  -h, --help       show this help and exit\n"
      "  --version        show the version and exit\n"
      "  --sim            use the simulated machine (as TREVOLO_BACKEND=sim)\n"
      "  --machine FILE   use the simulated machine FILE describes (as TREVOLO_SIM_CONFIG)\n"
      "  --display NAME   show the window on %s (as TREVOLO_DISPLAY)\n"
      "  --               end of the options: what follows is not one\n",
      displays.c_str());
  if (&kProgramUsage && kProgramUsage) std::fputs(kProgramUsage, stdout);
  std::printf(
      "\n"
      "Environment: TREVOLO_BACKEND (hardware or sim), TREVOLO_SIM_CONFIG, TREVOLO_TRACE,\n"
      "TREVOLO_REGISTRY, TREVOLO_DISPLAY (%s), TREVOLO_SHOW,\n"
      "TREVOLO_HEADLESS_INPUT. See %s(1).\n",
      displays.c_str(), program);
}

}  // namespace

int AnswerInformationRequest(int argc, char** argv, const char* program, bool help) {
  if (help) return PrintUsage(program), 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0) return PrintUsage(program), 0;
    if (std::strcmp(argv[i], "--version") == 0) return PrintVersion(program), 0;
  }
  return -1;
}

}  // namespace entry
