// Standard error while curses owns the terminal: whatever the process writes to descriptor 2 (a
// library's diagnostic, a trace sent there) would scroll the screen. A pipe takes its place; a
// thread of its own drains it, so a writer never blocks on a full pipe, and keeps the text. The
// driver shows the last line inside the screen; when the terminal is given back the text goes to
// the real standard error, and from then on the thread passes everything straight through.
//
// One capture per process. At most kKeptBytes are kept; past that, how much was dropped is said.
#pragma once

#include <cstddef>
#include <string>

namespace drivers::terminal {

constexpr size_t kKeptBytes = size_t{1} << 20;

// Puts the pipe over descriptor 2 and starts the thread. False (standard error left alone) when
// it cannot. The returned descriptor becomes readable whenever new text has come.
bool StartStderrCapture(int* notifyFd);
// The last line written since the previous call (a line not yet ended counts), or empty.
std::string TakeStderrLine();
// Descriptor 2 back to the real standard error, with everything kept written to it.
void EndStderrCapture();
// The same from a signal handler: async-signal-safe calls only.
void EmergencyEndStderrCapture();

}  // namespace drivers::terminal
