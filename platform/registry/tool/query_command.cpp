#include "commands.h"
#include "key_reader.h"
#include "value_text.h"

#include <iostream>

namespace {

std::string shownName(const std::string& name) { return name.empty() ? "(Default)" : name; }

void printValue(const RegistryValue& value) {
  std::cout << "    " << shownName(value.name) << "    " << typeName(value.type) << "    "
            << dataText(value) << "\n";
}

// reg's layout: the key, its values, then (after a blank line) its subkeys; with /s each
// subkey is shown the same way in turn.
LSTATUS printKey(HKEY key, const KeyName& name, bool recursive) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  LSTATUS status = readValues(key, values);
  if (status == ERROR_SUCCESS) status = readSubkeys(key, subkeys);
  if (status != ERROR_SUCCESS) return status;
  std::cout << "\n" << name.full() << "\n";
  for (const RegistryValue& value : values) printValue(value);
  if (!recursive) {
    if (!subkeys.empty()) std::cout << "\n";
    for (const std::string& subkey : subkeys) std::cout << name.child(subkey).full() << "\n";
    return ERROR_SUCCESS;
  }
  for (const std::string& subkey : subkeys) {
    OpenedKey child;
    status = RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.out());
    // A subkey deleted meanwhile by another program is simply no longer there.
    if (status == ERROR_FILE_NOT_FOUND) continue;
    if (status == ERROR_SUCCESS) status = printKey(child.get(), name.child(subkey), true);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

int printOne(HKEY key, const KeyName& name, const std::string& valueName) {
  RegistryValue value;
  LSTATUS status = readValue(key, valueName, value);
  if (status == ERROR_FILE_NOT_FOUND && valueName.empty()) {
    std::cout << "\n" << name.full() << "\n    (Default)    REG_SZ    (value not set)\n\n";
    return 0;
  }
  if (status != ERROR_SUCCESS) return reportFailure(status);
  std::cout << "\n" << name.full() << "\n";
  printValue(value);
  std::cout << "\n";
  return 0;
}

}  // namespace

int queryCommand(const Arguments& arguments, const KeyName& name) {
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name.root, name.path.c_str(), 0, KEY_READ, key.out());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  if (arguments.valueName || arguments.defaultValue) {
    return printOne(key.get(), name, arguments.valueName.value_or(""));
  }
  status = printKey(key.get(), name, arguments.recursive);
  return status == ERROR_SUCCESS ? 0 : reportFailure(status);
}
