#include "commands.h"
#include "key_reader.h"

#include <iostream>

namespace {

int Canceled() {
  std::cout << "The operation was canceled by the user.\n";
  return 1;
}

int DeleteValue(const Arguments& arguments, const KeyName& name) {
  // /ve leaves valueName unset, and the empty name is how the registry calls address the default
  // value.
  std::string valueName = arguments.valueName.value_or("");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_ALL_ACCESS, key.Out());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  std::string shown = valueName.empty() ? "(Default)" : valueName;
  if (!arguments.force && !Confirm("Delete the registry value " + shown)) return Canceled();
  status = RegDeleteValueA(key.Get(), valueName.c_str());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  ReportSuccess();
  return 0;
}

// The key goes with everything below it, as with reg: this is the tool for undoing.
int DeleteKey(const Arguments& arguments, const KeyName& name) {
  if (name.path.empty()) return ReportUsageError("Invalid key name.");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_READ, key.Out());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  if (!arguments.force && !Confirm("Permanently delete the registry key " + name.Full())) {
    return Canceled();
  }
  status = RegDeleteTreeA(name.root, name.path.c_str());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  ReportSuccess();
  return 0;
}

}  // namespace

int DeleteCommand(const Arguments& arguments, const KeyName& name) {
  if (arguments.valueName || arguments.defaultValue) return DeleteValue(arguments, name);
  return DeleteKey(arguments, name);
}
