// The tool's command line: a command, a key and reg's switches (/v /ve /t /d /f /s).
#pragma once

#include <optional>
#include <string>

struct Arguments {
  std::string command;  // query, add, delete or export, in lower case
  std::string key;
  std::optional<std::string> valueName;  // /v NAME
  bool defaultValue = false;             // /ve
  std::optional<std::string> type;       // /t TYPE
  std::optional<std::string> data;       // /d DATA
  bool force = false;                    // /f
  bool recursive = false;                // /s
  bool help = false;                     // /?
};

// Nothing when the words do not make a command the tool knows.
std::optional<Arguments> ParseArguments(int argc, char** argv);
