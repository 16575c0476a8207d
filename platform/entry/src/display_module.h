// Display drivers from their modules, libtrevolo-<name>.so: loaded only when their display is
// chosen, so a program on another display never loads their libraries. One loader for every such
// driver: the same interface check, and the same rule for where a module is looked for.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "win32/driver.h"

namespace entry {

// What the program says of a module when it is not there or will not load.
struct DisplayModuleFacts {
  const char* name;       // "x11": the module is libtrevolo-x11.so
  const char* title;      // "X11", as the messages name the display
  const char* needs;      // what the module itself needs: "libX11 and libXft"
  const char* libraries;  // the packages of the libraries it loads, to install when one is missing
  const char* building;   // what builds it, said where this build did not
  bool built;             // this build made the module
};

// Where this program looks for a module: beside the program as the install lays them out (the
// build tree lays them out the same way), found from the program's own location; in
// secure-execution mode, as the loader ignores $ORIGIN there, the configured directory alone.
std::string DisplayModulePath(std::string_view name);

// Null after saying why: no module (or none built), one that will not load or that another
// build made, or the driver's own refusal (no display to open, no font).
std::unique_ptr<win32::Driver> LoadDisplayModule(const char* program,
                                                 const DisplayModuleFacts& facts);

}  // namespace entry
