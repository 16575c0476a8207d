// REGEDIT4 text of a key and everything below it, or of the whole store.
#include "commands.h"
#include "key_reader.h"
#include "terminal_text.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

// The order here is the order of a whole export. The empty path makes Full() give the bare root
// name.
const KeyName kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", ""},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", ""},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", ""},
};

// Backslashes and quotes each get a backslash in front, so C:\a comes out as "C:\\a".
std::string Quoted(const std::string& text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') result += '\\';
    result += c;
  }
  return result + "\"";
}

std::string HexList(const std::vector<unsigned char>& data) {
  std::string text;
  // Room for a comma, two digits and the terminator. The first byte has no comma, so the bytes 1
  // and 255 give 01,ff.
  char digits[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(digits, sizeof digits, i ? ",%02x" : "%02x", data[i]);
    text += digits;
  }
  return text;
}

// A string goes out quoted when it reads back the same: one terminator, no line breaks.
bool PlainString(const std::vector<unsigned char>& data) {
  if (data.empty() || data.back() != 0) return false;
  // The last byte is the terminator checked above, so the loop stops before it. The bytes a, 0, b,
  // 0 fail at the inner zero and are written as hex, which keeps them whole.
  for (std::size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] == 0 || data[i] == '\n' || data[i] == '\r') return false;
  }
  return true;
}

std::string DataText(const RegistryValue& value) {
  if (value.type == REG_SZ && PlainString(value.data)) {
    // The terminator is left off, since the quotes already mark the end.
    return Quoted(std::string(value.data.begin(), value.data.end() - 1));
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    unsigned number = 0;
    // The bytes are stored lowest first, so they are gathered from the last down: 01 02 00 00
    // becomes dword:00000201. A REG_DWORD of another size skips this and goes out as hex with its
    // type number.
    for (int i = 3; i >= 0; --i) number = number << 8 | value.data[i];
    char digits[24];
    std::snprintf(digits, sizeof digits, "dword:%08x", number);
    return digits;
  }
  if (value.type == REG_BINARY) return "hex:" + HexList(value.data);
  return "hex(" + std::to_string(value.type) + "):" + HexList(value.data);
}

LSTATUS ExportKey(HKEY key, const KeyName& name, std::ostream& out) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  LSTATUS status = ReadValues(key, values);
  if (status == ERROR_SUCCESS) status = ReadSubkeys(key, subkeys);
  if (status != ERROR_SUCCESS) return status;
  out << Shown("[" + name.Full() + "]") << "\n";
  for (const RegistryValue& value : values) {
    out << Shown((value.name.empty() ? "@" : Quoted(value.name)) + "=" + DataText(value)) << "\n";
  }
  out << "\n";
  for (const std::string& subkey : subkeys) {
    OpenedKey child;
    status = RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.Out());
    if (status == ERROR_FILE_NOT_FOUND) continue;
    if (status == ERROR_SUCCESS) status = ExportKey(child.Get(), name.Child(subkey), out);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// A root with nothing in it is left out of a whole export.
bool EmptyRoot(HKEY root, LSTATUS& status) {
  std::vector<RegistryValue> values;
  std::vector<std::string> subkeys;
  status = ReadValues(root, values);
  if (status == ERROR_SUCCESS) status = ReadSubkeys(root, subkeys);
  // This answer means something only when status is success, because a failed read can leave both
  // lists empty too.
  return values.empty() && subkeys.empty();
}

// Written out only once all of it was read, so a failure leaves no half export behind.
int ExportAll() {
  std::ostringstream out;
  out << "REGEDIT4\n\n";
  for (const KeyName& root : kRoots) {
    LSTATUS status = ERROR_SUCCESS;
    if (EmptyRoot(root.root, status) && status == ERROR_SUCCESS) continue;
    if (status == ERROR_SUCCESS) status = ExportKey(root.root, root, out);
    if (status != ERROR_SUCCESS) return ReportFailure(status);
  }
  std::cout << out.str();
  return 0;
}

}  // namespace

int ExportCommand(const Arguments& arguments) {
  if (arguments.key.empty()) return ExportAll();
  std::optional<KeyName> name = ParseKeyName(arguments.key);
  if (!name) return ReportUsageError("Invalid key name.");
  OpenedKey key;
  LSTATUS status = RegOpenKeyExA(name->root, name->path.c_str(), 0, KEY_READ, key.Out());
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  std::ostringstream out;
  out << "REGEDIT4\n\n";
  status = ExportKey(key.Get(), *name, out);
  if (status != ERROR_SUCCESS) return ReportFailure(status);
  std::cout << out.str();
  return 0;
}
