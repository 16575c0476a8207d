// A module: a named set of resources behind an instance handle, and the program's global module.
#pragma once

#include <windows.h>

#include <string>

// A resource's name: a 16-bit id or a string, as Win32's MAKEINTRESOURCE carries it.
class TResId {
 public:
  TResId(int id) : name_(MAKEINTRESOURCEA(id)) {}
  TResId(LPCSTR name) : name_(name) {}
  operator LPCSTR() const { return name_; }
  bool IsString() const { return !IS_INTRESOURCE(name_); }
  WORD Id() const { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name_)); }

 private:
  LPCSTR name_;
};

class TModule {
 public:
  // name may be null. instance is the handle RegisterModuleResources gave for the module's table.
  TModule(LPCSTR name, HINSTANCE instance);
  virtual ~TModule() = default;
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  HINSTANCE GetInstance() const { return instance_; }
  operator HINSTANCE() const { return instance_; }
  LPCSTR GetName() const { return name_.c_str(); }
  void SetName(LPCSTR name) { name_ = name ? name : ""; }

  HRSRC FindResource(TResId id, LPCSTR type) const;
  // The data of a resource and its size, or null when the module has no such resource.
  const void* ResourceData(TResId id, LPCSTR type, size_t* size = nullptr) const;
  const DialogTemplate* FindDialog(TResId id) const;
  HICON LoadIcon(TResId id) const;

 protected:
  void SetInstance(HINSTANCE instance) { instance_ = instance; }

 private:
  std::string name_;
  HINSTANCE instance_;
};

// The program's module: WinMain points it at its static module before the application exists.
extern TModule* Module;
