// Value types and data as the tool's user reads and types them, in the manner of reg.
#pragma once

#include "key_reader.h"

#include <optional>
#include <string>
#include <vector>

std::string TypeName(DWORD type);
std::optional<DWORD> ParseTypeName(const std::string& name);

// REG_SZ as its text, REG_DWORD as 0x..., REG_MULTI_SZ joined with \0, the rest in hex.
std::string DataText(const RegistryValue& value);

// What /d gives for a type: text with its terminator, a decimal or 0x number, hex digits, or
// strings separated by \0. Nothing for data the type cannot hold.
std::optional<std::vector<unsigned char>> ParseData(DWORD type, const std::string& text);
