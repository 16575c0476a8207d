#include "json_object.h"

#include <cstdio>

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

void JsonObject::Key(std::string_view key) {
  if (!members_.empty()) members_ += ", ";
  members_ += Quoted(key) + ": ";
}

JsonObject& JsonObject::Add(std::string_view key, uint64_t number) {
  Key(key);
  members_ += std::to_string(number);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  Key(key);
  members_ += Quoted(text);
  return *this;
}

JsonObject& JsonObject::AddFlag(std::string_view key, bool flag) {
  Key(key);
  members_ += flag ? "true" : "false";
  return *this;
}
