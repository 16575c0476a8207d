// Why the kernel refused: an errno from open(2), pread(2) or ioperm(2) turned into a state.
#pragma once

#include "state.h"

#include <string>
#include <string_view>

namespace trevolo {

// The lockdown file reads like "none [integrity] confidentiality"; the bracketed mode is the
// one in force.
bool lockdown_selected(std::string_view text);
bool lockdown_active(const std::string& path);

// EPERM is ambiguous: missing CAP_SYS_RAWIO, or a locked-down kernel that refuses even root.
State denial(int err, const std::string& lockdown_path);

}  // namespace trevolo
