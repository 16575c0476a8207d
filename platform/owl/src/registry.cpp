#include "owl/registry.h"

#include "owl/except.h"

TRegKey::TRegKey(const TRegKey& base, LPCSTR keyName, REGSAM access, TCreateOK createOK)
    : name_(keyName ? keyName : "") {
  HKEY opened = nullptr;
  if (createOK == CreateOK) {
    char noClass[] = "";
    status_ = RegCreateKeyExA(base, keyName, 0, noClass, REG_OPTION_NON_VOLATILE, access, nullptr,
                              &opened, &disposition_);
  } else {
    status_ = RegOpenKeyExA(base, keyName, 0, access, &opened);
    if (status_ != ERROR_SUCCESS) throw TXRegistry("cannot open registry key", name_);
  }
  if (status_ == ERROR_SUCCESS) {
    key_ = opened;
    shouldClose_ = true;
  }
}

TRegKey::TRegKey(HKEY key, bool shouldClose, LPCSTR name)
    : key_(key), name_(name ? name : ""), shouldClose_(shouldClose) {}

TRegKey::~TRegKey() {
  if (key_ && shouldClose_) RegCloseKey(key_);
}

TRegKey& TRegKey::GetClassesRoot() {
  static TRegKey root(HKEY_CLASSES_ROOT, false, "HKEY_CLASSES_ROOT");
  return root;
}

TRegKey& TRegKey::GetCurrentUser() {
  static TRegKey root(HKEY_CURRENT_USER, false, "HKEY_CURRENT_USER");
  return root;
}

TRegKey& TRegKey::GetLocalMachine() {
  static TRegKey root(HKEY_LOCAL_MACHINE, false, "HKEY_LOCAL_MACHINE");
  return root;
}
