// The programs' icon, the bytes of art/icon.ico, for each program's RT_GROUP_ICON 1001 entry.
#pragma once

#include <cstddef>

extern const unsigned char ProgramIcon[];
extern const size_t ProgramIconSize;
