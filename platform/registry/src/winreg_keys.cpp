// The key calls of the registry: create, open, close, delete, enumerate.
#include "win32/winreg.h"

#include "key_walk.h"
#include "registry.h"

#include <cstring>

using win32::registry::KeyTree;
using win32::registry::OpenKey;
using win32::registry::Registry;
using win32::registry::Store;
using win32::registry::WalkResult;

namespace {

// Generic rights, as Windows maps them for keys.
constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericExecute = 0x20000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kMaximumAllowed = 0x02000000;

REGSAM KeyRights(REGSAM access) {
  if (access & (kGenericAll | kMaximumAllowed)) return KEY_ALL_ACCESS;
  if (access & kGenericRead) access |= KEY_READ;
  if (access & kGenericWrite) access |= KEY_WRITE;
  if (access & kGenericExecute) access |= KEY_EXECUTE;
  return access;
}

void CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
}

FILETIME FileTime(int64_t ticks) {
  auto bits = static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(bits), static_cast<DWORD>(bits >> 32)};
}

}  // namespace

// Class, options and security attributes are accepted as Windows accepts them; a volatile key
// is kept like any other, there being no reboot here to forget it at.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR className, DWORD, REGSAM access,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!subKey) return ERROR_INVALID_PARAMETER;
  Registry::Use use;
  WalkResult walk;
  // Most calls find the key there already, as each program start does: a read does not queue
  // behind other programs' writes.
  for (Store::Mode mode : {Store::Mode::Read, Store::Mode::Write}) {
    bool create = mode == Store::Mode::Write;
    LSTATUS status = Registry::Instance().WithKey(
        key, 0, mode, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
          return WalkPath(tree, start, subKey, create, className ? className : "", walk);
        });
    if (status == ERROR_FILE_NOT_FOUND && !create) continue;
    if (status != ERROR_SUCCESS) return status;
    break;
  }
  *result = Registry::Instance().Open(OpenKey{walk.id, KeyRights(access)});
  if (disposition) *disposition = walk.created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry::Use use;
  WalkResult walk;
  LSTATUS status = Registry::Instance().WithKey(
      key, 0, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        return WalkPath(tree, start, subKey, false, "", walk);
      });
  if (status != ERROR_SUCCESS) return status;
  *result = Registry::Instance().Open(OpenKey{walk.id, KeyRights(access)});
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) { return Registry::Instance().Close(key); }

// NT semantics: a key that still has subkeys stays, and the call is refused.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return Registry::Instance().WithKey(
      key, 0, Store::Mode::Write, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        WalkResult walk;
        LSTATUS status = WalkPath(tree, start, subKey, false, "", walk);
        if (status != ERROR_SUCCESS) return status;
        if (tree.IsRoot(walk.id) || tree.HasChildren(walk.id)) {
          return ERROR_ACCESS_DENIED;
        }
        tree.RemoveLeaf(walk.id);
        return ERROR_SUCCESS;
      });
}

LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) {
  bool self = subKey && *subKey;
  return Registry::Instance().WithKey(
      key, 0, Store::Mode::Write, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        WalkResult walk;
        LSTATUS status = WalkPath(tree, start, subKey, false, "", walk);
        if (status != ERROR_SUCCESS) return status;
        if (self && tree.IsRoot(walk.id)) return ERROR_ACCESS_DENIED;
        tree.RemoveTree(walk.id, self);
        return ERROR_SUCCESS;
      });
}

// Subkeys come in Windows' order, alphabetical without regard to case. A name (or class) that
// does not fit with its terminator gives ERROR_MORE_DATA and leaves the sizes as they were.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPSTR className, LPDWORD classSize, PFILETIME lastWriteTime) {
  if (!name || !nameSize || reserved || (className && !classSize)) {
    return ERROR_INVALID_PARAMETER;
  }
  return Registry::Instance().WithKey(
      key, KEY_ENUMERATE_SUB_KEYS, Store::Mode::Read, [&](KeyTree& tree, OpenKey start) -> LSTATUS {
        std::optional<win32::registry::KeyInfo> child = tree.ChildAt(start.id, index);
        if (!child) return ERROR_NO_MORE_ITEMS;
        if (child->name.size() >= *nameSize ||
            (className && child->className.size() >= *classSize)) {
          return ERROR_MORE_DATA;
        }
        CopyName(child->name, name, nameSize);
        if (className) CopyName(child->className, className, classSize);
        if (lastWriteTime) *lastWriteTime = FileTime(child->written);
        return ERROR_SUCCESS;
      });
}
