// Kestrin's resources: the port test dialog (2000), the icon (1001) and the version block.
#include <windows.h>

#include <program_icon.h>

#include "resource_blocks.h"

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The controls, one a line, in columns.
// clang-format off
const DialogItemTemplate kPortTestItems[] = {
  // style                                              ex  x    y    cx   cy  id   class      text
  {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP,              0, 168,   8,  50, 14, 101, "Button", "Read"},
  {kChild | BS_PUSHBUTTON | WS_TABSTOP,                 0, 168,  48,  50, 14,   2, "Button", "Close"},
  {kChild | BS_DEFPUSHBUTTON | BS_CENTER | WS_TABSTOP,  0, 168,  28,  50, 14, 112, "Button", "Write"},
  {kChild | SS_LEFT,                                    0,   4,   9,  64, 13, 102, "Static", "Port Address(Hex):"},
  {kChild | ES_LEFT | WS_BORDER | WS_TABSTOP,           0,  68,   8,  20, 13, 103, "Edit",   "2C"},
  {kChild | SS_LEFT,                                    0,  92,   8,  64, 12, 104, "Static", "Output(Hex):"},
  {kChild | ES_LEFT | WS_BORDER | WS_TABSTOP,           0, 136,   8,  20, 12, 105, "Edit",   ""},
  {kChild | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                                                       0,   4,  26, 152, 54, 106, "ListBox", "ListBox1"},
  {kChild | BS_GROUPBOX | WS_GROUP,                     0,   4,  83, 152, 25, 107, "Button", "Size"},
  {kChild | SS_LEFT,                                    0,   4, 112, 216, 17, 108, "Static",
   PROGRAM_COPYRIGHT},
  {kChild | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0,  8,  92,  32, 12, 109, "Button", "BYTE"},
  {kChild | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0, 56,  92,  32, 12, 110, "Button", "WORD"},
  {kChild | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0, 108, 92,  32, 12, 111, "Button", "DWORD"},
};
// clang-format on

const DialogTemplate kPortTestDialog = ClientDialog(6, 15, 225, 128, kPortTestItems);
}  // namespace

PROGRAM_RESOURCES("Kestrin", "kestrin", kPortTestDialog);
