// Where the registry database lives, and making its file the first time.
#pragma once

#include "win32/types.h"

#include <string>

namespace win32::registry {

// TREVOLO_REGISTRY, else $XDG_DATA_HOME/trevolo/registry.sqlite, else the same under
// ~/.local/share. Read with secure_getenv, so a privileged program ignores the environment.
std::string StorePath();

// Makes the directories (0700) and an empty file (0600) where nothing exists yet. An existing
// file is never touched here, whatever it holds.
LSTATUS CreateStoreFile(const std::string& path);

}  // namespace win32::registry
