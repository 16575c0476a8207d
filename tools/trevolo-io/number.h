// Numbers as inb takes them: decimal, hexadecimal after 0x, or octal after a leading 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Empty for anything else: signs, spaces, a bare "0x", digits the base does not have. A number
// too large for 64 bits gives UINT64_MAX, so that it is refused as too wide, not as a typo.
std::optional<uint64_t> ParseNumber(std::string_view text);
