#include "registry/registry_control.h"

#include "registry.h"
#include "store.h"
#include "store_location.h"

namespace win32::registry {

void CloseStore() { Registry::Instance().CloseStore(); }

std::string StoreFile() { return StorePath(); }

int StoreOpens() { return Store::Opens(); }

int BusyTimeoutMilliseconds() { return kBusyTimeoutMilliseconds; }

}  // namespace win32::registry
