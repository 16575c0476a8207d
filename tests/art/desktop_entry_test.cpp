// Each program's .desktop entry: its fields name the right program, and the validator accepts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "art_files.h"
#include "program_list.h"

namespace {

struct Entry {
  const char* program;
  const char* name;
  const char* folder;
};
constexpr Entry kEntries[] = {PROGRAM_LIST};

std::string EntryPath(const Entry& entry) {
  return std::string(entry.folder) + "/" + entry.program + ".desktop";
}

// The second entry, made at configure time from the first, in the program's build folder.
std::string TerminalEntryPath(const Entry& entry) {
  return std::string(BUILD_DIR) + "/" + entry.program + "/" + entry.program + "-terminal.desktop";
}

std::map<std::string, std::string> ReadKeys(const std::string& path) {
  Bytes bytes = ReadFileBytes(path);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::map<std::string, std::string> keys;
  std::string line, group;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      group = line;
      continue;
    }
    auto eq = line.find('=');
    if (group == "[Desktop Entry]" && eq != std::string::npos)
      keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST(DesktopEntry, NamesItsOwnProgramAndIcon) {
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.program);
    auto keys = ReadKeys(EntryPath(entry));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], entry.name);
    EXPECT_EQ(keys["Exec"], entry.program);
    EXPECT_EQ(keys["Icon"], entry.program) << "the install rules name the PNG after the program";
    EXPECT_EQ(keys["Terminal"], "false") << "a desktop's menu opens the program's window";
    EXPECT_EQ(keys["StartupWMClass"], entry.name) << "the window's WM_CLASS";
    EXPECT_FALSE(keys["Comment"].empty());
  }
}

TEST(DesktopEntry, ASecondEntryRunsTheProgramInATerminal) {
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.program);
    auto window = ReadKeys(EntryPath(entry));
    auto keys = ReadKeys(TerminalEntryPath(entry));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], std::string(entry.name) + " (terminal)");
    EXPECT_EQ(keys["Exec"], std::string(entry.program) + " --display terminal")
        << "the programs' own switch: a package ships no env";
    EXPECT_EQ(keys["Terminal"], "true");
    EXPECT_EQ(keys.count("StartupWMClass"), 0u);
    EXPECT_EQ(keys["Icon"], window["Icon"]);
    EXPECT_EQ(keys["Comment"], window["Comment"]);
  }
}

// The validator's output and exit status; hints are advice, warnings and errors are faults.
TEST(DesktopEntry, ValidatorAcceptsEachEntry) {
  std::string validator = DESKTOP_FILE_VALIDATE;
  if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  for (const Entry& entry : kEntries) {
    for (const std::string& path : {EntryPath(entry), TerminalEntryPath(entry)}) {
      SCOPED_TRACE(path);
      std::string command = "'" + validator + "' '" + path + "' 2>&1";
      FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      std::string output;
      char buffer[256];
      while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
      int status = pclose(pipe);
      EXPECT_EQ(status, 0) << output;
      EXPECT_EQ(output.find("error:"), std::string::npos) << output;
      EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
    }
  }
}

}  // namespace
