#include "cell_box.h"

#include "notify.h"
#include "win32/driver.h"

namespace win32::controls {
namespace {

// Measures as the screen draws, or as the plain canvas does where nothing is drawn.
class MeasuringCanvas final : public Canvas {
 public:
  void Fill(const RECT&, Tone) override {}
  void Text(int, int, std::string_view, Tone) override {}
  void Frame(const RECT&, FrameStyle, Tone) override {}
  void FocusMark(const RECT&) override {}
  void Caret(int, int) override {}
};

}  // namespace

CellBox BoxOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const DisplayMetrics& m = CurrentMetrics();
  if (m.kind == DisplayKind::Pixels) {
    int edge = StyleOf(hwnd) & WS_BORDER ? m.fieldEdge : 0;
    RECT inside{client.left + edge, client.top + edge, client.right - edge, client.bottom - edge};
    return CellBox::Of(inside, {0, 0}, {1, m.lineHeight});
  }
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return CellBox::Of(client, origin, m.cell);
}

int TextWidth(std::string_view text) {
  static MeasuringCanvas plain;
  Canvas* screen = CurrentDriver().Screen();
  return static_cast<int>((screen ? *screen : plain).MeasureText(text).cx);
}

}  // namespace win32::controls
