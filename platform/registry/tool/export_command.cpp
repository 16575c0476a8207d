// REGEDIT4 text of a key and everything below it, or of the whole store.
#include "commands.h"
#include "key_reader.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

const KeyName roots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", ""},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", ""},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", ""},
};

std::string quoted(const std::string& text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') result += '\\';
    result += c;
  }
  return result + "\"";
}

std::string hexList(const std::vector<unsigned char>& data) {
  std::string text;
  char digits[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(digits, sizeof digits, i ? ",%02x" : "%02x", data[i]);
    text += digits;
  }
  return text;
}

// A string goes out quoted when it reads back the same: one terminator, no line breaks.
bool plainString(const std::vector<unsigned char>& data) {
  if (data.empty() || data.back() != 0) return false;
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0 || data[i] == '\n' || data[i] == '\r') return false;
  }
  return true;
}

std::string dataText(const RegistryValue& value) {
  if (value.type == REG_SZ && plainString(value.data)) {
    return quoted(std::string(value.data.begin(), value.data.end() - 1));
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    unsigned number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | value.data[i];
    char digits[24];
    std::snprintf(digits, sizeof digits, "dword:%08x", number);
    return digits;
  }
  if (value.type == REG_BINARY) return "hex:" + hexList(value.data);
  return "hex(" + std::to_string(value.type) + "):" + hexList(value.data);
}

LSTATUS exportKey(HKEY key, const KeyName& name, std::ostream& out) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  LSTATUS status = readValues(key, values);
  if (status == ERROR_SUCCESS) status = readSubkeys(key, subkeys);
  if (status != ERROR_SUCCESS) return status;
  out << "[" << name.full() << "]\n";
  for (const RegistryValue& value : values) {
    out << (value.name.empty() ? "@" : quoted(value.name)) << "=" << dataText(value) << "\n";
  }
  out << "\n";
  for (const std::string& subkey : subkeys) {
    OpenedKey child;
    status = RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.out());
    if (status == ERROR_FILE_NOT_FOUND) continue;
    if (status == ERROR_SUCCESS) status = exportKey(child.get(), name.child(subkey), out);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// A root with nothing in it is left out of a whole export.
bool emptyRoot(HKEY root, LSTATUS& status) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  status = readValues(root, values);
  if (status == ERROR_SUCCESS) status = readSubkeys(root, subkeys);
  return values.empty() && subkeys.empty();
}

// Written out only once all of it was read, so a failure leaves no half export behind.
int exportAll() {
  std::ostringstream out;
  out << "REGEDIT4\n\n";
  for (const KeyName& root : roots) {
    LSTATUS status = ERROR_SUCCESS;
    if (emptyRoot(root.root, status) && status == ERROR_SUCCESS) continue;
    if (status == ERROR_SUCCESS) status = exportKey(root.root, root, out);
    if (status != ERROR_SUCCESS) return reportFailure(status);
  }
  std::cout << out.str();
  return 0;
}

}  // namespace

int exportCommand(const Arguments& arguments) {
  if (arguments.key.empty()) return exportAll();
  std::optional<KeyName> name = parseKeyName(arguments.key);
  if (!name) return reportError("Invalid key name.");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name->root, name->path.c_str(), 0, KEY_READ, key.out());
  if (status != ERROR_SUCCESS) return reportFailure(status);
  std::ostringstream out;
  out << "REGEDIT4\n\n";
  status = exportKey(key.get(), *name, out);
  if (status != ERROR_SUCCESS) return reportFailure(status);
  std::cout << out.str();
  return 0;
}
