/*
 * Shows a key with its values and subkeys, or a single value when /v or /ve is given. PrintKey
 * writes straight to standard output and calls itself for each subkey under /s, so what was
 * printed before a failure deeper down stays visible. Its status passes up through the recursion
 * and is reported once, in QueryCommand.
 */
#include "commands.h"
#include "key_reader.h"
#include "value_text.h"

#include <iostream>

namespace {

std::string ShownName(const std::string& name) { return name.empty() ? "(Default)" : name; }

void PrintValue(const RegistryValue& value) {
  std::cout << "    " << ShownName(value.name) << "    " << TypeName(value.type) << "    "
            << DataText(value) << "\n";
}

// reg's layout: the key, its values, then (after a blank line) its subkeys; with /s each
// subkey is shown the same way in turn.
LSTATUS PrintKey(HKEY key, const KeyName& name, bool recursive) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  // Both lists are read before the heading is printed, so a key that cannot be read prints nothing
  // of its own.
  LSTATUS status = ReadValues(key, values);
  if (status == ERROR_SUCCESS) status = ReadSubkeys(key, subkeys);
  if (status != ERROR_SUCCESS) return status;
  std::cout << "\n" << name.Full() << "\n";
  for (const RegistryValue& value : values) PrintValue(value);
  if (!recursive) {
    // The blank line appears only when there are subkeys to set apart. The recursive branch needs
    // none, since each call starts with its own.
    if (!subkeys.empty()) std::cout << "\n";
    for (const std::string& subkey : subkeys) std::cout << name.Child(subkey).Full() << "\n";
    return ERROR_SUCCESS;
  }
  for (const std::string& subkey : subkeys) {
    OpenedKey child;
    status = RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.Out());
    // A subkey deleted meanwhile by another program is simply no longer there.
    if (status == ERROR_FILE_NOT_FOUND) continue;
    if (status == ERROR_SUCCESS) status = PrintKey(child.Get(), name.Child(subkey), true);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

int PrintOne(HKEY key, const KeyName& name, const std::string& valueName) {
  RegistryValue value;
  LSTATUS status = ReadValue(key, valueName, value);
  // A default value that was never set is a normal state and ends with status 0; a missing named
  // value is an error.
  if (status == ERROR_FILE_NOT_FOUND && valueName.empty()) {
    std::cout << "\n" << name.Full() << "\n    (Default)    REG_SZ    (value not set)\n\n";
    return 0;
  }
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  std::cout << "\n" << name.Full() << "\n";
  PrintValue(value);
  std::cout << "\n";
  return 0;
}

}  // namespace

int QueryCommand(const Arguments& arguments, const KeyName& name) {
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_READ, key.Out());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  if (arguments.valueName || arguments.defaultValue) {
    // With /ve the name is unset and becomes empty, which selects the default value.
    return PrintOne(key.Get(), name, arguments.valueName.value_or(""));
  }
  status = PrintKey(key.Get(), name, arguments.recursive);
  return status == ERROR_SUCCESS ? 0 : ReportFailure(status);
}
