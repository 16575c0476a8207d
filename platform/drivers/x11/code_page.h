// The programs' text is ANSI, code page 1252; the X server and its fonts speak Unicode.
#pragma once

#include <string>
#include <string_view>

namespace drivers::x11 {

// The code page 1252 bytes of UTF-8 text; characters the code page lacks, control characters and
// malformed sequences are left out.
std::string ToCodePage(std::string_view utf8);

// UTF-8 for code page 1252 text; the code page's five unassigned bytes become U+FFFD.
std::string FromCodePage(std::string_view text);

}  // namespace drivers::x11
