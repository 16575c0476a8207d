#include "cell_box.h"

#include "win32/driver.h"

namespace win32::controls {

CellBox BoxOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  POINT grid = CurrentDriver().CellGridOrigin(hwnd);
  return CellBox::Of(client, {origin.x - grid.x, origin.y - grid.y}, CurrentDriver().CellSize());
}

}  // namespace win32::controls
