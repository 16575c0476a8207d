// Stored names and data shown to a terminal: a value holding ESC or BEL must not retitle the
// terminal or change its colours.
#pragma once

#include <string>

// text with every control character (C0, DEL, C1) and every byte that is not UTF-8 written as
// \xHH, when standard output is a terminal; text unchanged otherwise, so a file gets the bytes.
std::string Shown(const std::string& text);

// The same escaping, whatever standard output is.
std::string Escaped(const std::string& text);
