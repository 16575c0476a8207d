// The program's entry, which each program defines, and the arguments the process started with.
// The process entry (platform/entry) sets these and calls WinMain.
#pragma once

#include <windows.h>

extern int _argc;
extern char** _argv;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

// The lines --help gives for the program's own switches, which a program may define.
extern const char* const kProgramUsage __attribute__((weak));
