// Hexadecimal field text to a number.
#pragma once

#include <windows.h>

// Takes hex digits from the start of text, at most eight, and stops at the first character that
// is not one. Never fails: no leading digit gives 0. Besides 0-9, a-f and A-F, the codes 42 to 63
// ("*" to "?") count as digits, each worth its code modulo 16.
DWORD ParseHexField(const char* text);
