// The value calls of the registry: set, query, delete, enumerate.
#include "win32/winreg.h"

#include "key_path.h"
#include "key_walk.h"
#include "registry.h"

#include <cstring>

using win32::registry::KeyTree;
using win32::registry::OpenKey;
using win32::registry::Registry;
using win32::registry::Store;
using win32::registry::ValueInfo;
using win32::registry::WalkResult;

namespace {

using Bytes = std::vector<unsigned char>;

// A null name and an empty one both mean the key's default value.
LPCSTR NameOf(LPCSTR valueName) { return valueName ? valueName : ""; }

bool Empty(LPCSTR text) { return !text || !*text; }

// Windows' contract for a caller's buffer: no buffer asks only for the size; one too small
// gets ERROR_MORE_DATA and the size it needs.
LSTATUS CopyData(const Bytes& bytes, LPBYTE data, DWORD* size) {
  // A caller that passes data must pass size too, as it is read without a test; the entry points
  // refuse or arrange this beforehand. With 5 bytes stored and room for 3, nothing is copied, size
  // becomes 5 and the answer is ERROR_MORE_DATA.
  auto needed = static_cast<DWORD>(bytes.size());
  if (!data) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  // An empty vector may have a null pointer, which memcpy must not be given even for zero bytes.
  if (needed) std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// Setting what is stored already changes nothing, and a read finds that out: a program's start
// sets its registration again every time, and a write would queue it behind every other
// program's write for the lock. Anything else (a value that differs, a key to make, a failure
// the read cannot tell apart from one the write would meet) goes on to the write, which does
// everything again in its own transaction. The key's last-write time is that of its last change.
LSTATUS SetUnlessStored(HKEY key, REGSAM need, LPCSTR subKey, LPCSTR valueName, DWORD type,
                        const Bytes& bytes) {
  Registry::Use use;  // one open of the store for both transactions
  bool stored = false;
  LSTATUS status = Registry::Instance().WithKey(
      key, need, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        WalkResult walk;
        LSTATUS found = WalkPath(tree, start, subKey, false, "", walk);
        if (found != ERROR_SUCCESS) return found;
        std::optional<ValueInfo> value = tree.Value(walk.id, valueName);
        stored = value && value->type == type && value->data == bytes;
        return ERROR_SUCCESS;
      });
  if (stored) return ERROR_SUCCESS;
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
  return Registry::Instance().WithKey(
      key, need, Store::Mode::Write, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        WalkResult walk;
        LSTATUS found = WalkPath(tree, start, subKey, true, "", walk);
        if (found != ERROR_SUCCESS) return found;
        tree.SetValue(walk.id, valueName, type, bytes);
        return ERROR_SUCCESS;
      });
}

}  // namespace

// The size is ignored, as Windows ignores it: the string is stored whole with its terminator.
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  const auto* text = reinterpret_cast<const unsigned char*>(data);
  Bytes bytes(text, text + std::strlen(data) + 1);
  REGSAM need = Empty(subKey) ? KEY_SET_VALUE : 0;
  return SetUnlessStored(key, need, subKey, "", REG_SZ, bytes);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  if (std::strlen(NameOf(valueName)) > win32::registry::kMaxValueName) {
    return ERROR_INVALID_PARAMETER;
  }
  Bytes bytes = data ? Bytes(data, data + size) : Bytes();
  return SetUnlessStored(key, KEY_SET_VALUE, nullptr, NameOf(valueName), type, bytes);
}

// A key without a default value reads as the empty string, as on Windows.
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, PLONG size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  REGSAM need = Empty(subKey) ? KEY_QUERY_VALUE : 0;
  return Registry::Instance().WithKey(
      key, need, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        WalkResult walk;
        LSTATUS status = WalkPath(tree, start, subKey, false, "", walk);
        if (status != ERROR_SUCCESS) return status;
        std::optional<ValueInfo> value = tree.Value(walk.id, "");
        Bytes bytes = value ? value->data : Bytes{0};
        // PLONG is signed: a size of -1 cast directly would become 4294967295 and pass for a huge
        // buffer, so anything below 1 counts as no room.
        DWORD room = size && *size > 0 ? static_cast<DWORD>(*size) : 0;
        status = CopyData(bytes, reinterpret_cast<LPBYTE>(data), &room);
        // Written back on ERROR_MORE_DATA too, which is how the caller learns the size it needs.
        if (size) *size = static_cast<LONG>(room);
        return status;
      });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
  if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
  return Registry::Instance().WithKey(
      key, KEY_QUERY_VALUE, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        std::optional<ValueInfo> value = tree.Value(start.id, NameOf(valueName));
        if (!value) return ERROR_FILE_NOT_FOUND;
        // The type is set before the copy, so a caller whose buffer is too small still receives
        // it.
        if (type) *type = value->type;
        return CopyData(value->data, data, size);
      });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  return Registry::Instance().WithKey(
      key, KEY_SET_VALUE, Store::Mode::Write, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        return tree.RemoveValue(start.id, NameOf(valueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
      });
}

// Values come in the order they were first set. Nothing is copied unless name and data both
// fit; a data buffer too small also learns the size it needs.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (!valueName || !valueNameSize || reserved || (data && !dataSize)) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Instance().WithKey(
      key, KEY_QUERY_VALUE, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        std::optional<ValueInfo> value = tree.ValueAt(start.id, index);
        if (!value) return ERROR_NO_MORE_ITEMS;
        // Equality fails as well, since the terminator needs a place: a 4-byte name needs a size
        // of 5. The caller's size is left unchanged here.
        if (value->name.size() >= *valueNameSize) return ERROR_MORE_DATA;
        // CopyData makes the same test, but it runs after the name is written; testing here keeps
        // the name buffer untouched on failure.
        if (data && *dataSize < value->data.size()) {
          *dataSize = static_cast<DWORD>(value->data.size());
          return ERROR_MORE_DATA;
        }
        // The copy includes the terminator, while the size reported back leaves it out.
        std::memcpy(valueName, value->name.c_str(), value->name.size() + 1);
        *valueNameSize = static_cast<DWORD>(value->name.size());
        if (type) *type = value->type;
        // Data that was asked for is known to fit by now; without a buffer this only reports the
        // size, if dataSize was given.
        return CopyData(value->data, data, dataSize);
      });
}
