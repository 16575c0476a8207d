// trevolo-reg: reads and changes the registry the programs keep, in the manner of reg.
#include "arguments.h"
#include "commands.h"

#include <iostream>

namespace {

const char kUsage[] =
    "Usage:\n"
    "  trevolo-reg query  KEY [/v NAME | /ve] [/s]\n"
    "  trevolo-reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
    "  trevolo-reg delete KEY [/v NAME | /ve] [/f]\n"
    "  trevolo-reg export [KEY]\n"
    "\n"
    "KEY is ROOT\\Subkey\\..., ROOT one of HKCR, HKCU, HKLM or its long form\n"
    "(HKEY_CLASSES_ROOT, ...). TYPE is REG_SZ (the default), REG_EXPAND_SZ, REG_MULTI_SZ\n"
    "(strings separated by \\0), REG_DWORD (decimal, or 0x and hex digits), REG_BINARY\n"
    "(hex digits) or REG_NONE.\n"
    "delete removes the key with all its subkeys; /f does not ask first.\n"
    "export writes REGEDIT4 text of KEY, or of the whole registry, to standard output.\n"
    "On a terminal, control characters in names and data are shown as \\xHH.\n"
    "trevolo-reg /? (or -h, --help, or no words) shows this; --version the version.\n"
    "Exit status: 0 done, 1 failed, 2 a command line it cannot take (nothing changed).\n";

int Run(const Arguments& arguments) {
  if (arguments.command == "export") return ExportCommand(arguments);
  std::optional<KeyName> key = ParseKeyName(arguments.key);
  if (!key) return ReportUsageError("Invalid key name.");
  if (arguments.command == "query") return QueryCommand(arguments, *key);
  if (arguments.command == "add") return AddCommand(arguments, *key);
  return DeleteCommand(arguments, *key);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Arguments> arguments = ParseArguments(argc, argv);
  if (!arguments) {
    std::cerr << "ERROR: Invalid syntax.\nType \"trevolo-reg /?\" for usage.\n";
    return 2;
  }
  if (arguments->help) {
    std::cout << kUsage;
    return 0;
  }
  if (arguments->version) {
    std::cout << "trevolo-reg " TREVOLO_VERSION "\n";
    return 0;
  }
  return Run(*arguments);
}
