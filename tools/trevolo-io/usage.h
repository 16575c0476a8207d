#pragma once

extern const char kHelp[];
extern const char kVersion[];
