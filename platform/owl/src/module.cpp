#include "owl/module.h"

TModule* Module = nullptr;

TModule::TModule(LPCSTR name, HINSTANCE instance) : name_(name ? name : ""), instance_(instance) {}

HRSRC TModule::FindResource(TResId id, LPCSTR type) const {
  return FindResourceA(instance_, id, type);
}

const void* TModule::ResourceData(TResId id, LPCSTR type, size_t* size) const {
  HRSRC found = FindResource(id, type);
  if (!found) return nullptr;
  const void* data = LockResource(LoadResource(instance_, found));
  if (data && size) *size = SizeofResource(instance_, found);
  return data;
}

const DialogTemplate* TModule::FindDialog(TResId id) const {
  return static_cast<const DialogTemplate*>(ResourceData(id, RT_DIALOG));
}

HICON TModule::LoadIcon(TResId id) const { return LoadIconA(instance_, id); }
