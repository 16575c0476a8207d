// The commands; each returns its exit status (exit_status.h) or throws UsageError before any
// access.
#pragma once

#include "command_line.h"

int InCommand(const CommandLine& line, Width w);
int OutCommand(const CommandLine& line, Width w);
int DumpCommand(const CommandLine& line);
int LptCommand(const CommandLine& line);
int WatchCommand(const CommandLine& line);
int InfoCommand(const CommandLine& line);

// By the command's name; an unknown name or an option the command has no use for is UsageError.
int RunCommand(const CommandLine& line);
