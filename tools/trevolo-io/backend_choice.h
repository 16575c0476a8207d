// Which backend the library will use, worked out as the library does it (secure_getenv, after
// --sim and --machine have amended the environment), without calling it. The one place in the
// tool that knows the backends by name.
#pragma once

#include <string>

struct BackendChoice {
  std::string name;     // as TREVOLO_BACKEND names it: hardware, sim; or what it was set to
  std::string summary;  // for people: "the machine's own ports"
  bool known = true;    // false: the library fails every call ("Unknown TREVOLO_BACKEND")
  bool simulated = false;
};

BackendChoice ChosenBackend();
