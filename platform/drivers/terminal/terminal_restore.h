// Giving the terminal back from places where curses cannot be called: a fatal signal's handler,
// or a second interrupt that ends the process at once. What is needed is saved ahead (the
// shell's terminal modes, the bytes that leave the full-screen mode) so that the restore itself
// is one tcsetattr and one write, both async-signal-safe, the write given up when the terminal
// does not take it at once.
#pragma once

#include <string_view>

namespace drivers::terminal {

// Keeps the modes of `fd` as they are now (before curses changes them). Modes without line mode or
// echo are what an earlier crash left: the terminal is put into line mode with echo first, so
// neither this restore nor curses' own gives the raw modes back.
void SaveShellModes(int fd);
// The bytes for `fd` that undo what curses set up: leave the alternate screen, show the cursor,
// plain attributes, mouse reporting off. Longer input is cut to what the fixed buffer holds.
void SaveExitSequence(int fd, std::string_view bytes);
// Puts the saved modes back and writes the saved bytes, then gives standard error back with
// what it caught. Async-signal-safe; does nothing when nothing was saved, or after Forget.
void RestoreSavedTerminal();
void ForgetSavedTerminal();

// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT: restore the terminal, then let the signal do
// what it did before (the default action: the process dies of it).
void InstallFatalSignalHandlers();
void RemoveFatalSignalHandlers();

// SIGTSTP only writes a byte to `notifyFd`; the driver's loop stops the process in order.
// Not installed where the signal was ignored (a shell without job control).
void InstallSuspendHandler(int notifyFd);
void RemoveSuspendHandler();
// Stops the process as the default action of SIGTSTP would, and returns once it is continued.
void StopUntilContinued();

}  // namespace drivers::terminal
