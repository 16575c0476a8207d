#include "registry/registry_control.h"

#include "registry.h"
#include "store_location.h"

namespace win32::registry {

void closeStore() { Registry::instance().closeStore(); }

std::string storeFile() { return storePath(); }

}  // namespace win32::registry
