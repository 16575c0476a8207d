// The programs' private modules, and what a privileged process may run: code no other user can
// replace, a file that, with every directory above it, only root can change.
#pragma once

#include <string>
#include <string_view>

namespace modules {

// Where the module file `name` is: beside the running program (lib/trevolo from its bin), or in
// secure execution in the configured directory alone.
std::string PrivateModulePath(std::string_view name);

// Where the install puts it: the configured directory.
std::string InstalledModulePath(std::string_view name);

// Empty when only root can change `path` and every directory it goes through, the links' own
// directories and where they lead included: each is owned by root and writable by neither its
// group nor others (a sticky directory, such as /tmp, may be: only root can then replace root's
// entries in it). Otherwise why not, naming the file or directory.
std::string WhyReplaceable(const std::string& path);

}  // namespace modules
