// The headless driver, and its input script. A script line is one of:
//   key NAME    Tab, Shift+Tab, Enter, Esc, Space, Up, Down, Left, Right, Home, End, Delete,
//               Backspace, PageUp, PageDown, Alt+F4
//   type TEXT   the rest of the line (UTF-8), as typed characters: each its Windows-1252 byte,
//               '?' for a character the code page lacks, as the terminal and X11 type them
//   click ID    a click at the centre of the control with that id in the active window
//   dump        the screen to standard output, then a line "----"
//   close       a close request from outside: the main window closes, a modal box first
// Blank lines are skipped. One line is fed each time the loop waits for input. The script is a
// regular file of at most 1 MiB; one that cannot be read ends the program with a message. With no
// script the driver says so at the start, and the program runs until a signal ends it.
#include "drivers/headless.h"

#include <errno.h>
#include <stdlib.h>

#include <cstdio>

#include "drivers/drivers.h"
#include "script_file.h"
#include "test_hooks.h"
#include "win32/ascii_case.h"
#include "win32/code_page.h"
#include "win32/winuser.h"

namespace drivers {
namespace {

struct KeyName {
  const char* name;
  UINT vk;
  bool shift;
  bool alt;
};

const KeyName kKeys[] = {
    {"Tab", VK_TAB, false, false},        {"Shift+Tab", VK_TAB, true, false},
    {"Enter", VK_RETURN, false, false},   {"Esc", VK_ESCAPE, false, false},
    {"Space", VK_SPACE, false, false},    {"Up", VK_UP, false, false},
    {"Down", VK_DOWN, false, false},      {"Left", VK_LEFT, false, false},
    {"Right", VK_RIGHT, false, false},    {"Home", VK_HOME, false, false},
    {"End", VK_END, false, false},        {"Delete", VK_DELETE, false, false},
    {"Backspace", VK_BACK, false, false}, {"PageUp", VK_PRIOR, false, false},
    {"PageDown", VK_NEXT, false, false},  {"Alt+F4", VK_F4, false, true},
};

const KeyName* FindKey(const std::string& name) {
  for (const KeyName& k : kKeys) {
    if (win32::EqualNoCase(k.name, name)) return &k;
  }
  return nullptr;
}

bool ParseId(const std::string& text, int* id) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 0xFFFF) return false;
  *id = static_cast<int>(v);
  return true;
}

}  // namespace

HeadlessDriver::HeadlessDriver(int cols, int rows) : grid_(cols, rows) {}

win32::DisplayMetrics HeadlessDriver::Metrics() const {
  win32::DisplayMetrics m;
  m.cell = grid_.CellSize();
  m.lineHeight = m.cell.cy;
  return m;
}

SIZE HeadlessDriver::ScreenSize() const {
  SIZE cell = grid_.CellSize();
  return {grid_.Cols() * cell.cx, grid_.Rows() * cell.cy};
}

bool HeadlessDriver::AnswerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type,
                                      int* result) {
  boxes_.push_back({owner, text ? text : "", caption ? caption : "", type});
  if (echo_) std::fprintf(stderr, "MessageBox: %s: %s\n", caption ? caption : "", text ? text : "");
  *result = (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  return true;
}

bool HeadlessDriver::LoadScript(const std::string& path, std::string* error) {
  std::vector<std::string> lines;
  std::string why;
  if (!ReadScriptFile(path, &lines, &why)) {
    if (error) *error = why;
    return false;
  }
  SetScript(std::move(lines));
  return true;
}

bool HeadlessDriver::RunLine(const std::string& line, size_t lineNumber) {
  size_t space = line.find(' ');
  std::string command = line.substr(0, space);
  std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  bool ok = true;
  if (command == "key") {
    const KeyName* key = FindKey(rest);
    ok = key != nullptr;
    if (ok) win32::InputKey(key->vk, key->shift, false, key->alt);
  } else if (command == "type") {
    for (char ch : win32::Utf8ToAnsi(rest)) win32::InputChar(ch);
  } else if (command == "click") {
    int id = 0;
    ok = ParseId(rest, &id) && ClickControl(id);
  } else if (command == "dump" && rest.empty()) {
    std::printf("%s\n----\n", grid_.Text().c_str());
    std::fflush(stdout);
  } else if (command == "close" && rest.empty()) {
    win32::RequestClose();
  } else {
    ok = false;
  }
  if (!ok)
    std::fprintf(stderr, "headless input line %zu: cannot do \"%s\"\n", lineNumber, line.c_str());
  return ok;
}

// Script lines are fed only when the loop really waits, so each one meets a painted, idle screen.
bool HeadlessDriver::WaitForInput(int timeoutMs) {
  while (timeoutMs != 0 && next_ < script_.size()) {
    size_t number = next_ + 1;
    const std::string line = script_[next_++];
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (RunLine(line, number)) return true;
  }
  return Driver::WaitForInput(timeoutMs);
}

std::unique_ptr<win32::Driver> MakeHeadlessDriver() {
  auto driver = std::make_unique<HeadlessDriver>();
  driver->EchoMessageBoxes(true);
  const char* path = secure_getenv("TREVOLO_HEADLESS_INPUT");
  if (!path) {
    // Nothing will ever be typed: the program runs until a signal or its own code ends it.
    std::fprintf(stderr,
                 "%s: the headless display has no input script (TREVOLO_HEADLESS_INPUT), so "
                 "nothing is typed; the program runs until a signal ends it (Ctrl-C)\n",
                 program_invocation_short_name);
    return driver;
  }
  std::string why;
  if (!driver->LoadScript(path, &why)) {
    std::fprintf(stderr, "headless input: cannot read %s: %s\n", path, why.c_str());
    return nullptr;  // without its script the program would wait for input that never comes
  }
  return driver;
}

}  // namespace drivers
