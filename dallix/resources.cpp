// Dallix's resources: the LPT list dialog (2000), the icon (1001) and the version block.
#include <windows.h>

#include <program_icon.h>

#include "resource_blocks.h"

namespace {
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

// The controls, one a line, in columns.
// clang-format off
const DialogItemTemplate ListItems[] = {
  // style                                              ex  x    y   cx   cy  id   class      text
  {Child | BS_DEFPUSHBUTTON | WS_TABSTOP,               0, 152,  8,  50, 14,   1, "Button",  "OK"},
  {Child | BS_PUSHBUTTON | WS_TABSTOP,                  0, 152, 28,  50, 14,   2, "Button",  "Cancel"},
  {Child | SS_LEFT,                                     0,   8,  4, 132, 13, 101, "Static",  "Result:"},
  {Child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
                                                        0,   8, 17, 136, 76, 102, "ListBox", "ListBox1"},
  {Child | SS_LEFT,                                     0,   4, 96, 212, 13, 103, "Static",
   PROGRAM_COPYRIGHT},
};
// clang-format on

const DialogTemplate ListDialog = ClientDialog(6, 15, 207, 111, ListItems);
}  // namespace

PROGRAM_RESOURCES("Dallix", "dallix", ListDialog);
