/*
 * Translates between stored bytes and the words a user types or sees, with one table serving type
 * names in both directions. Types without a text form of their own are treated as hex digits.
 * Showing and parsing are not exact mirrors: a string is shown only up to its first zero byte, and
 * a number is shown in hex but may be typed in other bases.
 */
#include "value_text.h"

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct TypeEntry {
  DWORD type;
  const char* name;
};

// A type added here is at once accepted and shown by name, but its data stays hex until DataText
// and ParseData get a case for it.
const TypeEntry kTypes[] = {
    {REG_NONE, "REG_NONE"},     {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"}, {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},
};

std::string HexBytes(const std::vector<unsigned char>& data) {
  std::string text;
  char digits[3];
  for (unsigned char byte : data) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

// Stored strings may lack their terminator or carry more than one.
std::string FirstString(const std::vector<unsigned char>& data) {
  std::string text(data.begin(), data.end());
  // Without a zero byte find gives npos, and substr then returns the whole text.
  return text.substr(0, text.find('\0'));
}

std::string MultiText(const std::vector<unsigned char>& data) {
  std::string text(data.begin(), data.end());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  std::string joined;
  // Closing zeros are already gone, so only separators remain to be written out: a 0 b 0 0 is
  // shown as a\0b.
  for (char c : text) joined += c == '\0' ? std::string("\\0") : std::string(1, c);
  return joined;
}

std::vector<unsigned char> WithTerminator(const std::string& text) {
  std::vector<unsigned char> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

std::optional<std::vector<unsigned char>> ParseDword(const std::string& text) {
  if (text.empty()) return std::vector<unsigned char>(4, 0);
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the prefix choose: 10 is ten, 0x10 is sixteen and 010 is eight.
  unsigned long long number = std::strtoull(text.c_str(), &end, 0);
  // errno catches numbers too large for 64 bits and *end catches trailing text. The minus sign
  // needs its own test because strtoull accepts it and wraps the number round.
  if (errno || *end || text.front() == '-' || number > 0xffffffffULL) return std::nullopt;
  std::vector<unsigned char> bytes(4);
  // Lowest byte first, so 0x201 is stored as 01 02 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(number >> (8 * i));
  return bytes;
}

std::optional<std::vector<unsigned char>> ParseHex(const std::string& text) {
  // Each byte takes two digits, so an odd count cannot be right. Empty text passes and gives a
  // value with no bytes.
  if (text.size() % 2) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::string pair = text.substr(i, 2);
    char* end = nullptr;
    unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
    if (*end || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ') return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(byte));
  }
  return bytes;
}

std::vector<unsigned char> ParseMulti(const std::string& text) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At the last character compare sees just that one, so a lone closing backslash does not match
    // and is kept as it is.
    if (text.compare(i, 2, "\\0") == 0) {
      bytes.push_back(0);
      ++i;
    } else {
      bytes.push_back(static_cast<unsigned char>(text[i]));
    }
  }
  // One zero ends the last string and the other ends the list: a\0b becomes a 0 b 0 0.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

std::string TypeName(DWORD type) {
  for (const TypeEntry& entry : kTypes) {
    if (entry.type == type) return entry.name;
  }
  char digits[16];
  // An unlisted type is shown by number, such as 0xb for 11; ParseTypeName does not accept that
  // form.
  std::snprintf(digits, sizeof digits, "0x%x", static_cast<unsigned>(type));
  return digits;
}

std::optional<DWORD> ParseTypeName(const std::string& name) {
  for (const TypeEntry& entry : kTypes) {
    if (strcasecmp(entry.name, name.c_str()) == 0) return entry.type;
  }
  return std::nullopt;
}

std::string DataText(const RegistryValue& value) {
  switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return FirstString(value.data);
    case REG_MULTI_SZ: return MultiText(value.data);
    case REG_DWORD:
      // Data of another size is no valid number and is shown as raw bytes, so nothing is hidden.
      if (value.data.size() == 4) {
        unsigned number = 0;
        for (int i = 3; i >= 0; --i) number = number << 8 | value.data[i];
        char digits[16];
        std::snprintf(digits, sizeof digits, "0x%x", number);
        return digits;
      }
      return HexBytes(value.data);
    default: return HexBytes(value.data);
  }
}

std::optional<std::vector<unsigned char>> ParseData(DWORD type, const std::string& text) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return WithTerminator(text);
    case REG_DWORD: return ParseDword(text);
    case REG_MULTI_SZ: return ParseMulti(text);
    // Of the types ParseTypeName knows, REG_BINARY and REG_NONE come here.
    default: return ParseHex(text);
  }
}
