#include "registry/registry_control.h"

#include "registry.h"
#include "store_location.h"

namespace win32::registry {

void CloseStore() { Registry::Instance().CloseStore(); }

std::string StoreFile() { return StorePath(); }

}  // namespace win32::registry
