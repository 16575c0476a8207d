// The tool's commands. Each returns the exit status: 0 done, 1 failed, 2 a wrong command line
// (said on standard error; nothing was changed then).
#pragma once

#include "arguments.h"
#include "key_name.h"

#include "win32/winreg.h"

#include <string>

int QueryCommand(const Arguments& arguments, const KeyName& key);
int AddCommand(const Arguments& arguments, const KeyName& key);
int DeleteCommand(const Arguments& arguments, const KeyName& key);
int ExportCommand(const Arguments& arguments);

// "ERROR: <what the code means>" on standard error; returns 1.
int ReportFailure(LSTATUS status);
int ReportError(const std::string& message);
// The same for a command line the tool cannot take ("Invalid syntax.", "Invalid key name."):
// returns 2, as for the other tools.
int ReportUsageError(const std::string& message);
void ReportSuccess();

// Asks on standard output and reads the answer from standard input: Yes or No.
bool Confirm(const std::string& question);
