// The switches the process entry itself takes, before the program sees its command line: -h (as
// --help), --sim, --machine FILE and --display NAME, each also as --name=VALUE. They are taken out
// wherever they stand before a lone "--"; every other word reaches the program's own scan as it
// was, so "-unregister --sim" still unregisters.
#pragma once

#include <string>
#include <vector>

namespace entry {

struct EntryOptions {
  std::vector<char*> rest;  // argv without the switches taken, argv[0] first, null at the end
  bool help = false;        // -h
  bool sim = false;         // --sim, or --machine
  const char* machine = nullptr;
  const char* display = nullptr;
  std::string error;  // a switch without its value
};

EntryOptions TakeEntryOptions(int argc, char** argv);

// Makes the choices the library and the display read: TREVOLO_BACKEND and TREVOLO_SIM_CONFIG for
// --sim and --machine. In secure execution the library ignores those variables, so --sim and
// --machine are refused there (status 2, nothing started) rather than quietly meaning the real
// ports; --display names a built-in driver, no file, and is honoured. An error for the user, or
// empty.
std::string ApplyEntryOptions(const EntryOptions& options);

}  // namespace entry
