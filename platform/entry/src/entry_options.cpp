/*
 * Splits the command line into the entry's own switches and the words left for the program, then
 * passes the simulator choices on through the environment. TakeEntryOptions only records, errors
 * included; ApplyEntryOptions reports or acts, so it must run before anything reads those
 * variables.
 */
#include "entry_options.h"

#include <sys/auxv.h>

#include <cstdlib>
#include <cstring>

namespace entry {
namespace {

// "--machine FILE" or "--machine=FILE": the value, advancing i past it; null when it is missing.
const char* Value(int argc, char** argv, int& i, const char* name, bool& matched) {
  size_t n = std::strlen(name);
  // The character after the name must end the word or be '=': "--machinery" begins with
  // "--machine" but is followed by 'r', so it stays with the program.
  matched = std::strncmp(argv[i], name, n) == 0 && (argv[i][n] == '\0' || argv[i][n] == '=');
  if (!matched) return nullptr;
  if (argv[i][n] == '=') return argv[i] + n + 1;
  // Moving i on keeps the value out of rest: in "--display x11" both words are consumed.
  return i + 1 < argc ? argv[++i] : nullptr;
}

}  // namespace

EntryOptions TakeEntryOptions(int argc, char** argv) {
  EntryOptions o;
  if (argc > 0) o.rest.push_back(argv[0]);
  bool ended = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // The "--" itself is kept, since AnswerInformationRequest and CommandLine both stop at it too.
    if (ended || std::strcmp(arg, "--") == 0) {
      ended = true;
      o.rest.push_back(argv[i]);
      continue;
    }
    bool matched = false;
    if (std::strcmp(arg, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(arg, "--sim") == 0) {
      o.sim = true;
    } else if (const char* file = Value(argc, argv, i, "--machine", matched); matched) {
      if (!file || !*file) o.error = "--machine needs a file";
      o.machine = file;
      o.sim = true;
    } else if (const char* name = Value(argc, argv, i, "--display", matched); matched) {
      if (!name || !*name) o.error = "--display needs a name";
      o.display = name;
    } else {
      o.rest.push_back(argv[i]);
    }
  }
  // The closing null is not an argument; main takes one off the size to get argc.
  o.rest.push_back(nullptr);
  return o;
}

std::string ApplyEntryOptions(const EntryOptions& o) {
  if (!o.error.empty()) return o.error;
  if (!o.sim) return "";
  if (getauxval(AT_SECURE))
    return "--sim and --machine do not work with file capabilities or set-user-ID: the port "
           "library then ignores its settings and uses the real ports";
  setenv("TREVOLO_BACKEND", "sim", 1);
  if (o.machine) setenv("TREVOLO_SIM_CONFIG", o.machine, 1);
  return "";
}

}  // namespace entry
