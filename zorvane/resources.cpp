// Zorvane's resources: the mode timing dialog (2000), the icon (1001) and the version block.
#include <windows.h>

#include <program_icon.h>

#include "resource_blocks.h"

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The controls, one a line, in columns.
// clang-format off
const DialogItemTemplate kTimingItems[] = {
  // style                                    ex  x    y   cx   cy  id   class     text
  {kChild | WS_TABSTOP | BS_CENTER,           0, 144, 28,  60, 17, 101, "Button", "Normal Mode"},
  {kChild | WS_TABSTOP | BS_CENTER,           0, 144, 56,  60, 17, 102, "Button", "Fast Mode"},
  {kChild | SS_LEFT,                          0,   4,  8,  44, 12, 103, "Static", "I/O Address:"},
  {kChild | WS_BORDER | WS_TABSTOP | ES_LEFT, 0,  48,  4,  40, 16, 104, "Edit",   "200"},
  {kChild | SS_LEFT,                          0,  92,  9,  44, 12, 105, "Static", "Times:"},
  {kChild | WS_BORDER | WS_TABSTOP | ES_LEFT, 0, 120,  4,  40, 16, 106, "Edit",   "1000"},
  {kChild | SS_LEFT,                          0,   4, 28, 128, 13, 107, "Static",
   "Click \"Normal Mode\" button to test!"},
  {kChild | SS_LEFT,                          0,   4, 56, 128, 12, 108, "Static",
   "Click \"Fast Mode\" button to test!"},
  {kChild | SS_LEFT,                          0,   4, 84, 200, 12, 109, "Static",
   PROGRAM_COPYRIGHT},
};
// clang-format on

const DialogTemplate kTimingDialog = ClientDialog(6, 15, 207, 100, kTimingItems);
}  // namespace

PROGRAM_RESOURCES("Zorvane", "zorvane", kTimingDialog);
