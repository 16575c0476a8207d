// trevolo-reg's command line: the input split at NUL bytes into words, as the shell hands them
// over. What it accepts names a command the tool knows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"trevolo-reg"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  auto args = ParseArguments(static_cast<int>(words.size()), argv.data());
  if (args && !args->help && !args->version && args->command != "query" && args->command != "add" &&
      args->command != "delete" && args->command != "export")
    abort();
  return 0;
}
