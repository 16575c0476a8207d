// Kestrin's resources: the port test dialog (2000), the icon (1001) and the version block.
#include <windows.h>

#include <program_icon.h>

#include "resource_blocks.h"

namespace {
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

// The controls, one a line, in columns.
// clang-format off
const DialogItemTemplate PortTestItems[] = {
  // style                                              ex  x    y    cx   cy  id   class      text
  {Child | BS_DEFPUSHBUTTON | WS_TABSTOP,               0, 168,   8,  50, 14, 101, "Button", "Read"},
  {Child | BS_PUSHBUTTON | WS_TABSTOP,                  0, 168,  48,  50, 14,   2, "Button", "Close"},
  {Child | BS_DEFPUSHBUTTON | BS_CENTER | WS_TABSTOP,   0, 168,  28,  50, 14, 112, "Button", "Write"},
  {Child | SS_LEFT,                                     0,   4,   9,  64, 13, 102, "Static", "Port Address(Hex):"},
  {Child | ES_LEFT | WS_BORDER | WS_TABSTOP,            0,  68,   8,  20, 13, 103, "Edit",   "2C"},
  {Child | SS_LEFT,                                     0,  92,   8,  64, 12, 104, "Static", "Output(Hex):"},
  {Child | ES_LEFT | WS_BORDER | WS_TABSTOP,            0, 136,   8,  20, 12, 105, "Edit",   ""},
  {Child | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                                                        0,   4,  26, 152, 54, 106, "ListBox", "ListBox1"},
  {Child | BS_GROUPBOX | WS_GROUP,                      0,   4,  83, 152, 25, 107, "Button", "Size"},
  {Child | SS_LEFT,                                     0,   4, 112, 216, 17, 108, "Static",
   PROGRAM_COPYRIGHT},
  {Child | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0,  8,  92,  32, 12, 109, "Button", "BYTE"},
  {Child | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0, 56,  92,  32, 12, 110, "Button", "WORD"},
  {Child | BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 0, 108, 92,  32, 12, 111, "Button", "DWORD"},
};
// clang-format on

const DialogTemplate PortTestDialog = ClientDialog(6, 15, 225, 128, PortTestItems);
}  // namespace

PROGRAM_RESOURCES("Kestrin", "kestrin", PortTestDialog);
