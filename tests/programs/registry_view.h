// What a registry store holds under HKEY_CLASSES_ROOT, read back through the registry calls.
#pragma once

#include <map>
#include <string>

namespace support {

// Every key under HKCR by its path ("Kestrin.Application\DefaultIcon"), with its default value
// ("" when it has none, "<not REG_SZ>" for another type).
std::map<std::string, std::string> ClassesRoot(const std::string& storeFile);

}  // namespace support
