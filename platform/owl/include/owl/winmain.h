// The program's entry, which each program defines, and the arguments the process started with.
// The process entry (platform/entry) sets these and calls WinMain.
#pragma once

#include <windows.h>

extern int _argc;
extern char** _argv;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
