// --help and --version, answered before the display, the registry or the port library is touched.
#pragma once

namespace entry {

// When help is asked (-h, taken by the entry) or an argument before any lone "--" is --help or
// --version, prints the usage or the version on standard output and gives the exit status; else
// -1.
int AnswerInformationRequest(int argc, char** argv, const char* program, bool help);

}  // namespace entry
