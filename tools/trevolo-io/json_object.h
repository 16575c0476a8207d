// One JSON object on one line, for scripts: numbers as numbers, texts escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, uint64_t number);
  JsonObject& Add(std::string_view key, std::string_view text);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string members_;
};
