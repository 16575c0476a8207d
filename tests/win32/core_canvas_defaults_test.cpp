// The plain look a canvas starts from: each semantic call made of the primitives, text placed by
// MeasureText (here the null driver's cells of 8 by 16 pixels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/driver.h"

namespace {

using win32::Tone;

struct Primitive {
  std::string what;
  RECT rect{};
  std::string text;
  Tone tone = Tone::Desktop;
};

class PrimitivesOnly : public win32::Canvas {
 public:
  void Fill(const RECT& r, Tone tone) override { calls.push_back({"Fill", r, "", tone}); }
  void Text(int x, int y, std::string_view text, Tone tone) override {
    calls.push_back({"Text", {x, y, x, y}, std::string(text), tone});
  }
  void Frame(const RECT& r, win32::FrameStyle, Tone tone) override {
    calls.push_back({"Frame", r, "", tone});
  }
  void FocusMark(const RECT& r) override { calls.push_back({"FocusMark", r}); }
  void Caret(int x, int y) override { calls.push_back({"Caret", {x, y, x, y}}); }

  const Primitive* Find(const std::string& what) const {
    for (const Primitive& p : calls) {
      if (p.what == what) return &p;
    }
    return nullptr;
  }
  std::vector<Primitive> calls;
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CanvasDefaults, PushButtonFillsInItsToneAndCentresItsLabel) {
  struct Case {
    win32::ButtonLook look;
    Tone tone;
  };
  const Case cases[] = {
      {{}, Tone::Button},
      {{.isDefault = true}, Tone::ButtonDefault},
      {{.pressed = true, .isDefault = true}, Tone::ButtonPressed},
      {{.isDefault = true, .disabled = true}, Tone::Disabled},
  };
  for (const Case& c : cases) {
    PrimitivesOnly canvas;
    canvas.PushButton({0, 0, 96, 32}, "Read", c.look);
    ASSERT_TRUE(canvas.Find("Fill") && canvas.Find("Text"));
    EXPECT_EQ(canvas.Find("Fill")->tone, c.tone);
    EXPECT_EQ(canvas.Find("Text")->rect.left, (96 - 32) / 2);
    EXPECT_EQ(canvas.Find("Text")->rect.top, (32 - 16) / 2);
    EXPECT_EQ(canvas.Find("FocusMark"), nullptr);
  }
  PrimitivesOnly canvas;
  canvas.PushButton({0, 0, 96, 32}, "Read", {.focused = true, .align = DT_RIGHT});
  ASSERT_TRUE(canvas.Find("FocusMark"));
  EXPECT_TRUE(Same(canvas.Find("FocusMark")->rect, {64, 8, 96, 24}));
}

TEST(CanvasDefaults, MarkIsASquareFilledWhenChecked) {
  PrimitivesOnly unchecked, checked;
  unchecked.MarkButton({0, 0, 160, 16}, "Fast", {});
  checked.MarkButton({0, 0, 160, 16}, "Fast", {.check = BST_CHECKED});
  ASSERT_TRUE(unchecked.Find("Frame"));
  EXPECT_TRUE(Same(unchecked.Find("Frame")->rect, {0, 0, 16, 16}));
  EXPECT_EQ(unchecked.calls.size(), 3u);  // background, square, label
  EXPECT_EQ(checked.calls.size(), 4u);
  EXPECT_EQ(checked.Find("Text")->rect.left, 24);  // after the square and half a line
}

TEST(CanvasDefaults, ListRowScrollBarAndCaretFollowTheirLooks) {
  PrimitivesOnly canvas;
  canvas.ListRow({0, 16, 80, 32}, "COM1", {.selected = true, .focused = true});
  EXPECT_EQ(canvas.Find("Fill")->tone, Tone::Selection);
  EXPECT_EQ(canvas.Find("Text")->tone, Tone::Selection);
  EXPECT_TRUE(Same(canvas.Find("FocusMark")->rect, {0, 16, 80, 32}));

  PrimitivesOnly bar;
  bar.ScrollBar({72, 0, 80, 64}, {.pos = 6, .max = 6, .page = 2});  // the view at the end
  ASSERT_EQ(bar.calls.size(), 2u);
  EXPECT_EQ(bar.calls[1].rect.bottom, 64);
  EXPECT_EQ(bar.calls[1].rect.top, 48);

  PrimitivesOnly edit;
  POINT at = edit.EditCaretAt({0, 0, 80, 24}, "2C0", 2);
  EXPECT_EQ(at.x, 16);
  EXPECT_EQ(at.y, 4);
}

TEST(CanvasDefaults, NullDriverMeasuresCellsAndPlacesTheFrameByThem) {
  win32::Driver& driver = win32::CurrentDriver();
  PrimitivesOnly canvas;
  EXPECT_EQ(canvas.MeasureText("caf\xE9").cx, 32);  // one cell a Windows-1252 byte
  RECT in = driver.FrameInsets(WS_CAPTION, 0);
  EXPECT_TRUE(Same(in, {8, 16, 8, 16}));
  win32::FrameLook look{.caption = true, .sysMenu = true};
  RECT window{0, 0, 320, 160};  // forty columns: the close box in columns 36 to 38
  EXPECT_EQ(driver.FrameHitTest(window, look, {36 * 8, 4}), HTCLOSE);
  EXPECT_EQ(driver.FrameHitTest(window, look, {39 * 8, 4}), HTCAPTION);
  EXPECT_EQ(driver.FrameHitTest(window, look, {8, 4}), HTSYSMENU);
  EXPECT_EQ(driver.FrameHitTest(window, look, {160, 100}), HTBORDER);
}

}  // namespace
