// Module resources: a module handle stands for a program's resource table.

#include <cstdlib>
#include <vector>

#include "core.h"
#include "win32/ascii_case.h"
#include "win32/resource.h"

// A program defines its table; a test binary may have none, so the reference is weak.
extern const ResourceTable ProgramResources __attribute__((weak));

namespace {

constexpr uintptr_t kModuleBase = 0x400000;  // where Windows loads an executable
constexpr uintptr_t kModuleStride = 0x10000;

std::vector<const ResourceTable*>& Modules() {
  static std::vector<const ResourceTable*> modules;
  return modules;
}

const ResourceTable* TableOf(HMODULE module) {
  if (!module) return &ProgramResources ? &ProgramResources : nullptr;
  auto value = reinterpret_cast<uintptr_t>(module);
  if (value < kModuleBase || (value - kModuleBase) % kModuleStride) return nullptr;
  size_t index = (value - kModuleBase) / kModuleStride;
  return index < Modules().size() ? Modules()[index] : nullptr;
}

// "#123" names the same resource as MAKEINTRESOURCE(123), as on Windows.
bool SameName(LPCSTR want, LPCSTR have) {
  auto id = [](LPCSTR s, long* out) {
    if (IS_INTRESOURCE(s)) {
      *out = LOWORD(s);
      return true;
    }
    if (s[0] != '#') return false;
    char* end = nullptr;
    *out = std::strtol(s + 1, &end, 10);
    return *end == '\0';
  };
  long a = 0;
  long b = 0;
  bool aId = id(want, &a);
  bool bId = id(have, &b);
  if (aId || bId) return aId && bId && a == b;
  return win32::EqualNoCase(want, have);
}

const ResourceEntry* EntryOf(const void* handle) {
  for (const ResourceTable* t : Modules()) {
    auto* e = static_cast<const ResourceEntry*>(handle);
    if (t && t->entries && e >= t->entries && e < t->entries + t->count) return e;
  }
  const ResourceTable* program = &ProgramResources ? &ProgramResources : nullptr;
  auto* e = static_cast<const ResourceEntry*>(handle);
  if (program && program->entries && e >= program->entries && e < program->entries + program->count)
    return e;
  return nullptr;
}

}  // namespace

HINSTANCE RegisterModuleResources(const ResourceTable* table) {
  if (!table) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& modules = Modules();
  size_t i = 0;
  while (i < modules.size() && modules[i] != table) ++i;
  if (i == modules.size()) modules.push_back(table);
  return reinterpret_cast<HINSTANCE>(kModuleBase + i * kModuleStride);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  const ResourceTable* table = TableOf(module);
  if (!table) {
    SetLastError(module ? ERROR_INVALID_HANDLE : ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool typeSeen = false;
  for (size_t i = 0; i < table->count; ++i) {
    const ResourceEntry& e = table->entries[i];
    if (!SameName(type, e.type)) continue;
    typeSeen = true;
    if (SameName(name, e.name)) return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&e));
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!EntryOf(resource)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(resource);
}

LPVOID LockResource(HGLOBAL loaded) {
  const ResourceEntry* e = EntryOf(loaded);
  return e ? const_cast<void*>(e->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const ResourceEntry* e = EntryOf(resource);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(e->size);
}
