#include "commands.h"
#include "key_reader.h"

#include <iostream>

namespace {

int canceled() {
  std::cout << "The operation was canceled by the user.\n";
  return 1;
}

int deleteValue(const Arguments& arguments, const KeyName& name) {
  std::string valueName = arguments.valueName.value_or("");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_ALL_ACCESS, key.out());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  std::string shown = valueName.empty() ? "(Default)" : valueName;
  if (!arguments.force && !confirm("Delete the registry value " + shown)) return canceled();
  status = RegDeleteValueA(key.get(), valueName.c_str());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  reportSuccess();
  return 0;
}

// The key goes with everything below it, as with reg: this is the tool for undoing.
int deleteKey(const Arguments& arguments, const KeyName& name) {
  if (name.path.empty()) return reportError("Invalid key name.");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_READ, key.out());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  if (!arguments.force && !confirm("Permanently delete the registry key " + name.full())) {
    return canceled();
  }
  status = RegDeleteTreeA(name.root, name.path.c_str());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  reportSuccess();
  return 0;
}

}  // namespace

int deleteCommand(const Arguments& arguments, const KeyName& name) {
  if (arguments.valueName || arguments.defaultValue) return deleteValue(arguments, name);
  return deleteKey(arguments, name);
}
