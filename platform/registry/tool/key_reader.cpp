/*
 * Runs the registry's enumeration and query calls until they are exhausted and hands back whole
 * lists or values. Names are read into buffers of the largest size, while data buffers grow on
 * demand. A list may hold part of the entries after a failure, so callers must check the status
 * first.
 */
#include "key_reader.h"

namespace {

// Key names are at most 255 characters; value names may run to 16383.
constexpr DWORD kEyNameRoom = 256;
constexpr DWORD kValueNameRoom = 16384;

}  // namespace

LSTATUS ReadSubkeys(HKEY key, std::vector<std::string>& names) {
  names.clear();
  for (DWORD index = 0;; ++index) {
    std::string name(kEyNameRoom, '\0');
    // The call overwrites size with the name's length, so the full room has to be set again on
    // each turn.
    DWORD size = kEyNameRoom;
    LSTATUS status = RegEnumKeyExA(key, index, name.data(), &size, nullptr, nullptr, nullptr,
                                   nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    name.resize(size);
    names.push_back(name);
  }
}

LSTATUS ReadValues(HKEY key, std::vector<RegistryValue>& values) {
  values.clear();
  std::vector<unsigned char> data(256);
  for (DWORD index = 0;;) {
    std::string name(kValueNameRoom, '\0');
    DWORD nameSize = kValueNameRoom;
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    LSTATUS status = RegEnumValueA(key, index, name.data(), &nameSize, nullptr, &type, data.data(),
                                   &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    // The index stays put, so a value of 300 bytes is read again once the buffer has grown from
    // 256. Requiring a larger size than the present one means each retry gains room; otherwise the
    // status is returned instead of looping.
    if (status == ERROR_MORE_DATA && dataSize > data.size()) {
      data.resize(dataSize);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    name.resize(nameSize);
    // The buffer is shared between values and may be longer than this one, so only dataSize bytes
    // are copied.
    values.push_back({name, type, {data.begin(), data.begin() + dataSize}});
    ++index;
  }
}

LSTATUS ReadValue(HKEY key, const std::string& name, RegistryValue& value) {
  std::vector<unsigned char> data(256);
  for (;;) {
    auto size = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    LSTATUS status = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
    // The value may have grown since the last try; then try again with room for it.
    if (status == ERROR_MORE_DATA && size > data.size()) {
      data.resize(size);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    data.resize(size);
    // The caller's value is assigned only on success and keeps its old contents on failure.
    value = RegistryValue{name, type, data};
    return ERROR_SUCCESS;
  }
}
