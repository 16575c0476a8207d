#include "arguments.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace {

bool IsSwitch(const std::string& word, const char* name) {
  // The whole rest of the word must match, ignoring case: -VE is "ve", and /ve is not taken for
  // /v.
  return (word[0] == '/' || word[0] == '-') && strcasecmp(word.c_str() + 1, name) == 0;
}

std::string Lower(std::string text) {
  // tolower needs a value in the range of unsigned char; a plain negative char would be undefined
  // behaviour.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The switches each command takes, beyond /?.
bool Allowed(const Arguments& a) {
  bool value = a.valueName || a.defaultValue;
  if (a.valueName && a.defaultValue) return false;
  if (a.command == "query") return !a.type && !a.data && !a.force;
  if (a.command == "add") return !a.recursive;
  if (a.command == "delete") return !a.type && !a.data && !a.recursive;
  if (a.command == "export") return !value && !a.type && !a.data && !a.force && !a.recursive;
  // An unknown command passes through the loop and is turned away here.
  return false;
}

// Takes the word after a switch that needs one.
bool Operand(int argc, char** argv, int& i, std::optional<std::string>& into) {
  // Fails when the switch is the last word or was given before. The operand itself is not
  // examined, so /d /f makes "/f" the data.
  if (i + 1 >= argc || into) return false;
  into = argv[++i];
  return true;
}

}  // namespace

std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments a;
  // Alone, /? or the usual long options first: the usage, or the version.
  std::string first = argc < 2 ? "/?" : argv[1];
  a.help = (!first.empty() && IsSwitch(first, "?")) || first == "--help" || first == "-h";
  a.version = first == "--version";
  if (a.help || a.version) return a;
  a.command = Lower(first);
  for (int i = 2; i < argc; ++i) {
    std::string word = argv[i];
    bool ok = true;
    if (word.empty()) {
      ok = false;
    } else if (IsSwitch(word, "?") || word == "-h" || word == "--help") {
      a.help = true;
    } else if (IsSwitch(word, "v")) {
      ok = Operand(argc, argv, i, a.valueName);
    } else if (IsSwitch(word, "ve")) {
      a.defaultValue = true;
    } else if (IsSwitch(word, "t")) {
      ok = Operand(argc, argv, i, a.type);
    } else if (IsSwitch(word, "d")) {
      ok = Operand(argc, argv, i, a.data);
    } else if (IsSwitch(word, "f")) {
      a.force = true;
    } else if (IsSwitch(word, "s")) {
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
  if (!Allowed(a)) return std::nullopt;
  return a;
}
