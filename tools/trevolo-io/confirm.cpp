#include "confirm.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "machine_choice.h"

namespace {

bool Agrees(std::string_view answer) {
  while (!answer.empty() &&
         (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' '))
    answer.remove_suffix(1);
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

bool Confirmed(const std::string& question, bool yes) {
  if (yes || !OnRealPorts() || !isatty(STDIN_FILENO)) return true;
  std::fprintf(stderr, "%s [y/N] ", question.c_str());
  std::fflush(stderr);
  char answer[64];
  return std::fgets(answer, sizeof answer, stdin) && Agrees(answer);
}
