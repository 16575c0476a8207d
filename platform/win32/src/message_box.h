// The message box's own parts: what it shows, and its two layouts, one in character cells and one
// in pixels as on a pixel display.
#pragma once

#include <string>
#include <vector>

#include "core.h"

namespace win32::core::box {

struct BoxButton {
  int id;
  const char* label;
};

struct Box {
  std::string text;
  std::vector<std::string> lines;
  int textRows = 0;  // rows above the buttons that the text may use
  UINT type = MB_OK;
  std::vector<BoxButton> buttons;
  bool stopMark = false;
  HWND owner = nullptr;
  bool pixels = false;  // laid out in pixels: the icon and the text where these say
  POINT iconAt{};
  POINT textAt{};
  int lineHeight = 0;
};

// message_box_buttons.cpp: makes the buttons in a row from `first`, `step` apart, or moves those
// already made.
void PlaceButtons(HWND dialog, const Box& box, POINT first, SIZE size, int step);

// message_box_cells.cpp: the text wrapped to cells, the box a whole number of cells.
void CellLayout(HWND dialog, Box& box);
void PaintCells(HDC dc, const Box& box);

// message_box_pixels.cpp: margins and buttons in dialog units round the measured text.
void PixelLayout(HWND dialog, Box& box);
void PaintPixels(HDC dc, const Box& box);

}  // namespace win32::core::box
