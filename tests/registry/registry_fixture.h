// Every registry test gets its own store file in a fresh directory, and helpers to look at it
// from outside: its bytes, SQLite's own view, and programs run against it.
#pragma once

#include "registry/registry_control.h"
#include "win32/winreg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<support::TempDir> temp_;
  std::string dir_;   // the test's own directory
  std::string file_;  // TREVOLO_REGISTRY
};

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs program with args, input on its standard input, in this process's environment.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = "");

using support::ReadFile;
using support::WriteFile;

// Straight through SQLite, beside the registry: the first column of the first row, "" for
// none, or the error message.
std::string Sqlite(const std::string& file, const std::string& sql);

// Creates the key path under HKCR with a default value, closing it again.
void SetDefault(const char* path, const char* data);
std::string QueryDefault(HKEY key, const char* path);
