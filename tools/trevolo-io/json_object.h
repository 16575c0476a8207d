// One JSON object on one line, for scripts: numbers as numbers, texts escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, uint64_t number);
  JsonObject& Add(std::string_view key, std::string_view text);
  // Not an overload of Add: a string literal would pick bool over string_view.
  JsonObject& AddFlag(std::string_view key, bool flag);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string members_;
};
