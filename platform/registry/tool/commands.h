// The tool's commands. Each returns the exit status: 0 done, 1 failed (said on standard error).
#pragma once

#include "arguments.h"
#include "key_name.h"

#include "win32/winreg.h"

#include <string>

int queryCommand(const Arguments& arguments, const KeyName& key);
int addCommand(const Arguments& arguments, const KeyName& key);
int deleteCommand(const Arguments& arguments, const KeyName& key);
int exportCommand(const Arguments& arguments);

// "ERROR: <what the code means>" on standard error; returns 1.
int reportFailure(LSTATUS status);
int reportError(const std::string& message);
void reportSuccess();

// Asks on standard output and reads the answer from standard input: Yes or No.
bool confirm(const std::string& question);
