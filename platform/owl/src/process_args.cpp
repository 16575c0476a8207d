// The process's arguments, as the run-time hands them to a Windows program.
#include "owl/winmain.h"

int _argc = 0;
char** _argv = nullptr;
