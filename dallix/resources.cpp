// Dallix's resources: the LPT list dialog (2000), the icon (1001) and the version block.
#include <windows.h>

#include <program_icon.h>

#include "resource_blocks.h"

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The controls, one a line, in columns.
// clang-format off
const DialogItemTemplate kListItems[] = {
  // style                                              ex  x    y   cx   cy  id   class      text
  {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP,              0, 152,  8,  50, 14,   1, "Button",  "OK"},
  {kChild | BS_PUSHBUTTON | WS_TABSTOP,                 0, 152, 28,  50, 14,   2, "Button",  "Cancel"},
  {kChild | SS_LEFT,                                    0,   8,  4, 132, 13, 101, "Static",  "Result:"},
  {kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
                                                       0,   8, 17, 136, 76, 102, "ListBox", "ListBox1"},
  {kChild | SS_LEFT,                                    0,   4, 96, 212, 13, 103, "Static",
   PROGRAM_COPYRIGHT},
};
// clang-format on

const DialogTemplate kListDialog = ClientDialog(6, 15, 207, 111, kListItems);
}  // namespace

PROGRAM_RESOURCES("Dallix", "dallix", kListDialog);
