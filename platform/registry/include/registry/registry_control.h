// What the registry's own tool and tests need beyond the Win32 calls.
#pragma once

#include <string>

namespace win32::registry {

// Closes the store; the next registry call opens it again from the environment of that moment
// (TREVOLO_REGISTRY may have changed). Open handles stay valid.
void CloseStore();

// The database file the next opening of the store will use.
std::string StoreFile();

}  // namespace win32::registry
