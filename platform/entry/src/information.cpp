#include "information.h"

#include <cstdio>
#include <cstring>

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
  std::printf("Usage: %s [OPTION]...\n", program);
  std::printf("Shows %s in this terminal (or as TREVOLO_DISPLAY says).\n\nOptions:\n",
              product ? product : program);
  std::printf(
      "  --help         show this help and exit\n"
      "  --version      show the version and exit\n"
      "  --             end of the options: what follows is not one\n");
  if (&kProgramUsage && kProgramUsage) std::fputs(kProgramUsage, stdout);
  std::printf(
      "\n"
      "Environment: TREVOLO_BACKEND (hardware, broker or sim), TREVOLO_BROKER_SOCKET,\n"
      "TREVOLO_SIM_CONFIG, TREVOLO_TRACE, TREVOLO_REGISTRY, TREVOLO_DISPLAY (terminal or\n"
      "headless), TREVOLO_SHOW, TREVOLO_HEADLESS_INPUT. See %s(1).\n",
      program);
}

}  // namespace

int AnswerInformationRequest(int argc, char** argv, const char* program) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0) return PrintUsage(program), 0;
    if (std::strcmp(argv[i], "--version") == 0) return PrintVersion(program), 0;
  }
  return -1;
}

}  // namespace entry
