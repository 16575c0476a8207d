#include "commands.h"
#include "key_reader.h"
#include "value_text.h"

#include <iostream>

namespace {

bool Exists(HKEY key, const std::string& valueName) {
  // With no buffers given, this asks only whether the value is there; a failure of another kind
  // also counts as absent.
  return RegQueryValueExA(key, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

}  // namespace

// Without /v or /ve, /d sets the default value, as with reg; without /d, only the key is made.
int AddCommand(const Arguments& arguments, const KeyName& name) {
  if (name.path.empty() && !arguments.valueName && !arguments.defaultValue && !arguments.data) {
    return ReportUsageError("Invalid key name.");
  }
  std::optional<DWORD> type = ParseTypeName(arguments.type.value_or("REG_SZ"));
  if (!type) return ReportUsageError("Invalid syntax. Unknown value type.");
  std::optional<std::vector<unsigned char>> data = ParseData(*type, arguments.data.value_or(""));
  if (!data) return ReportUsageError("Invalid syntax. " + DataSyntax(*type));

  OpenedKey key;
  LSTATUS status = RegCreateKeyExA(name.root, name.path.c_str(), 0, nullptr,
                                   REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Out(),
                                   nullptr);
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  bool setsValue = arguments.valueName || arguments.defaultValue || arguments.data;
  if (setsValue) {
    std::string valueName = arguments.valueName.value_or("");
    if (!arguments.force && Exists(key.Get(), valueName) &&
        !Confirm("Value " + (valueName.empty() ? "(Default)" : valueName) + " exists, overwrite")) {
      std::cout << "The operation was canceled by the user.\n";
      return 1;
    }
    status = RegSetValueExA(key.Get(), valueName.c_str(), 0, *type, data->data(),
                            static_cast<DWORD>(data->size()));
    if (status != ERROR_SUCCESS) return ReportFailure(status);
  }
  ReportSuccess();
  return 0;
}
