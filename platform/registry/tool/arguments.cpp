#include "arguments.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace {

bool isSwitch(const std::string& word, const char* name) {
  return (word[0] == '/' || word[0] == '-') && strcasecmp(word.c_str() + 1, name) == 0;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The switches each command takes, beyond /?.
bool allowed(const Arguments& a) {
  bool value = a.valueName || a.defaultValue;
  if (a.valueName && a.defaultValue) return false;
  if (a.command == "query") return !a.type && !a.data && !a.force;
  if (a.command == "add") return !a.recursive;
  if (a.command == "delete") return !a.type && !a.data && !a.recursive;
  if (a.command == "export") return !value && !a.type && !a.data && !a.force && !a.recursive;
  return false;
}

// Takes the word after a switch that needs one.
bool operand(int argc, char** argv, int& i, std::optional<std::string>& into) {
  if (i + 1 >= argc || into) return false;
  into = argv[++i];
  return true;
}

}  // namespace

std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments a;
  if (argc < 2) return std::nullopt;
  a.command = lower(argv[1]);
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    bool ok = true;
    if (word.empty()) {
      ok = false;
    } else if (isSwitch(word, "?")) {
      a.help = true;
    } else if (isSwitch(word, "v")) {
      ok = operand(argc, argv, i, a.valueName);
    } else if (isSwitch(word, "ve")) {
      a.defaultValue = true;
    } else if (isSwitch(word, "t")) {
      ok = operand(argc, argv, i, a.type);
    } else if (isSwitch(word, "d")) {
      ok = operand(argc, argv, i, a.data);
    } else if (isSwitch(word, "f")) {
      a.force = true;
    } else if (isSwitch(word, "s")) {
      a.recursive = true;
    } else if (word[0] != '/' && word[0] != '-' && a.key.empty()) {
      a.key = word;
    } else {
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  if (a.help) return a;
  if (a.key.empty() && a.command != "export") return std::nullopt;
  if (!allowed(a)) return std::nullopt;
  return a;
}
