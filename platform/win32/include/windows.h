// The Win32 subset the programs and the class library are written against.
#pragma once

#include "win32/mmsystem.h"
#include "win32/resource.h"
#include "win32/types.h"
#include "win32/winreg.h"
#include "win32/winuser.h"
