// The edit control on a pixel display, laid out by measured text: a font whose letters differ
// in width decides how much a field without ES_AUTOHSCROLL takes and where a click puts the
// caret, inside the field's edge and margin from the display's metrics.
#include <gtest/gtest.h>

#include <string>

#include "controls/standard_controls.h"
#include "drivers/cell_grid.h"
#include "drivers/headless.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace {

// 'i' 3 pixels, 'W' 11, every other character 6.
class ProportionalGrid : public drivers::CellGrid {
 public:
  ProportionalGrid() : CellGrid(80, 24) {}
  SIZE MeasureText(std::string_view text) override {
    LONG width = 0;
    for (char c : text) width += c == 'i' ? 3 : c == 'W' ? 11 : 6;
    return {width, 16};
  }
};

class PixelDisplay : public drivers::HeadlessDriver {
 public:
  win32::DisplayMetrics Metrics() const override {
    win32::DisplayMetrics m;
    m.kind = win32::DisplayKind::Pixels;
    m.cell = {6, 16};
    m.lineHeight = 16;
    m.fieldEdge = 2;
    m.fieldMargin = 1;
    return m;
  }
  win32::Canvas* Screen() override { return &grid_; }

 private:
  ProportionalGrid grid_;
};

class FieldPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetDriver(&driver_);
    win32::RegisterStandardControls();
  }
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
    win32::SetDriver(nullptr);
  }
  // A bordered field 40 pixels wide, as a dialog's: 34 of them for text.
  void Make(DWORD style = 0) {
    if (parent_) DestroyWindow(parent_);
    parent_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    field_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 40,
                             20, parent_, nullptr, nullptr, nullptr);
    SetFocus(field_);
  }
  void Type(const std::string& text) {
    for (char c : text) SendMessageA(field_, WM_CHAR, static_cast<unsigned char>(c), 0);
  }
  std::string Text() {
    char buf[64]{};
    GetWindowTextA(field_, buf, sizeof buf);
    return buf;
  }
  DWORD Caret() {
    DWORD start = 0;
    SendMessageA(field_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
  }

  PixelDisplay driver_;
  HWND parent_ = nullptr;
  HWND field_ = nullptr;
};

TEST_F(FieldPixelsTest, AFieldWithoutAutoScrollTakesWhatFitsItsPixels) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"WWWW", "WWW"},                     // 33 of 34 pixels
      {"iiiiiiiiiiiiiii", "iiiiiiiiiii"},  // eleven narrow letters, 33 pixels
      {"WWiiiW", "WWiii"},                 // 31 pixels; the last W would need 42
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Make();
    Type(c.typed);
    EXPECT_EQ(Text(), c.kept);
  }
}

TEST_F(FieldPixelsTest, AClickPutsTheCaretBeforeTheLetterUnderIt) {
  Make(ES_AUTOHSCROLL);
  SetWindowTextA(field_, "iWi");
  struct Case {
    int x;
    DWORD caret;
  } cases[] = {{0, 0}, {3, 0}, {5, 0}, {6, 1}, {16, 1}, {17, 2}, {19, 2}, {20, 3}, {30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SendMessageA(field_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 5));
    EXPECT_EQ(Caret(), c.caret);
  }
}

// A bordered list on a pixel display: its rows lie inside the sunken edge the display draws in
// the client area, so the whole rows it keeps are those that fit inside that edge.
TEST_F(FieldPixelsTest, AListKeepsWholeRowsInsideItsEdge) {
  Make();
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 100,
                              2 * 2 + 16 * 6 + 8, parent_, nullptr, nullptr, nullptr);
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ(2 * 2 + 16 * 6, client.bottom);
}

}  // namespace
