// A process with more rights than its user runs only code no other user can replace: every object
// loaded into it (the program, its libraries, the modules it loads later) comes from a file that,
// with every directory above it, only root can change. A build tree or a user's directory fails
// that, which is why a privileged copy must be the installed one.
#pragma once

#include <string>

#include "modules/private_module.h"

namespace entry {

// The exit status of a privileged program refused for what it loaded.
constexpr int kUntrustedStatus = 2;

// Whether a file may run with privileges (platform/modules).
using modules::WhyReplaceable;

// In secure execution (file capabilities, set-user-ID): true when every object loaded so far
// passes WhyReplaceable and is still the file it was loaded from; otherwise says on standard
// error which one failed, and that the program is to be installed, and returns false. Outside
// secure execution, true without looking. Run before any library's constructor (the program
// then ends with kUntrustedStatus), and after each dlopen.
bool LoadedObjectsTrusted(const char* program);

// What to say of a file (a module about to be loaded) that fails WhyReplaceable.
void SayReplaceable(const char* program, const std::string& why);

}  // namespace entry
