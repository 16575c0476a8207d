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

// Whether this thread holds CAP_SYS_RAWIO in its effective set.
bool holds_rawio();

// EPERM is ambiguous: missing CAP_SYS_RAWIO, or a kernel that refuses even a holder of it
// (lockdown, which the lockdown file shows only where securityfs is mounted, or a seccomp
// filter or security module).
State denial(int err, const std::string& lockdown_path, bool rawio);
inline State denial(int err, const std::string& lockdown_path) {
  return denial(err, lockdown_path, holds_rawio());
}

}  // namespace trevolo
