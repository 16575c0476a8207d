// A registry key held open for the life of the object.
#pragma once

#include <windows.h>

#include <string>

class TRegKey {
 public:
  enum TCreateOK { CreateOK, NoCreate };

  // CreateOK: opens the key, creating any missing keys along the path; on failure the object holds
  // no key (the handle is null) and nothing is thrown. NoCreate: opens an existing key and throws
  // TXRegistry when it cannot.
  TRegKey(const TRegKey& base, LPCSTR keyName, REGSAM access = KEY_ALL_ACCESS,
          TCreateOK createOK = CreateOK);
  // Wraps a key already open (a predefined root, say); closes it only when told to.
  explicit TRegKey(HKEY key, bool shouldClose = false, LPCSTR name = nullptr);
  ~TRegKey();
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  operator HKEY() const { return key_; }
  LPCSTR GetName() const { return name_.c_str(); }
  // The result of the create or open: ERROR_SUCCESS or a Win32 error code.
  LSTATUS GetStatus() const { return status_; }
  // REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY after a create, else 0.
  DWORD GetDisposition() const { return disposition_; }

  // The predefined roots: never closed.
  static TRegKey& GetClassesRoot();
  static TRegKey& GetCurrentUser();
  static TRegKey& GetLocalMachine();

 private:
  HKEY key_ = nullptr;
  std::string name_;
  bool shouldClose_ = false;
  LSTATUS status_ = ERROR_SUCCESS;
  DWORD disposition_ = 0;
};
