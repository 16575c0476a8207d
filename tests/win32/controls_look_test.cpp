// What the controls and the frame hand the driver to draw: the state of each piece, whatever the
// driver's look. A recording grid keeps the calls (and still draws them, so the screen stays
// real); a driver that draws its own way relies on exactly these.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/standard_controls.h"
#include "drivers/cell_grid.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace {

using win32::ButtonLook;
using win32::MarkKind;
using win32::MarkLook;

struct Recorded {
  std::string what;  // the call's name
  std::string text;
  RECT rect{};
  ButtonLook button{};
  MarkLook mark{};
  win32::RowLook row{};
  win32::ScrollLook scroll{};
  win32::EditLook edit{};
  win32::FrameLook frame{};
};

class RecordingGrid : public drivers::CellGrid {
 public:
  RecordingGrid() : CellGrid(80, 24) {}
  void PushButton(const RECT& r, std::string_view label, const ButtonLook& look) override {
    Recorded c{"PushButton", std::string(label), r};
    c.button = look;
    calls.push_back(c);
    CellGrid::PushButton(r, label, look);
  }
  void MarkButton(const RECT& r, std::string_view label, const MarkLook& look) override {
    Recorded c{"MarkButton", std::string(label), r};
    c.mark = look;
    calls.push_back(c);
    CellGrid::MarkButton(r, label, look);
  }
  void GroupBox(const RECT& r, std::string_view caption, bool disabled) override {
    calls.push_back({"GroupBox", std::string(caption), r});
    CellGrid::GroupBox(r, caption, disabled);
  }
  void ListRow(const RECT& r, std::string_view text, const win32::RowLook& look) override {
    Recorded c{"ListRow", std::string(text), r};
    c.row = look;
    calls.push_back(c);
    CellGrid::ListRow(r, text, look);
  }
  void ScrollBar(const RECT& r, const win32::ScrollLook& look) override {
    Recorded c{"ScrollBar", "", r};
    c.scroll = look;
    calls.push_back(c);
    CellGrid::ScrollBar(r, look);
  }
  void EditText(const RECT& r, std::string_view shown, const win32::EditLook& look) override {
    Recorded c{"EditText", std::string(shown), r};
    c.edit = look;
    calls.push_back(c);
    CellGrid::EditText(r, shown, look);
  }
  void WindowFrame(const RECT& r, std::string_view title, const win32::FrameLook& look) override {
    Recorded c{"WindowFrame", std::string(title), r};
    c.frame = look;
    calls.push_back(c);
    CellGrid::WindowFrame(r, title, look);
  }

  // The last call of that name for that text.
  const Recorded* Last(const std::string& what, const std::string& text) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->what == what && it->text == text) return &*it;
    }
    return nullptr;
  }

  std::vector<Recorded> calls;
};

class RecordingDriver : public win32::Driver {
 public:
  SIZE ScreenSize() const override { return {640, 384}; }
  win32::Canvas* Screen() override { return &grid; }
  LRESULT FrameHitTest(const RECT& window, const win32::FrameLook& look,
                       POINT screen) const override {
    ++hitTests;
    return closeEverywhere ? HTCLOSE : Driver::FrameHitTest(window, look, screen);
  }

  RecordingGrid grid;
  bool closeEverywhere = false;
  mutable int hitTests = 0;
};

class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::RegisterStandardControls();
    win32::SetDriver(&driver);
    parent_ = CreateWindowExA(0, WC_STATICA, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr,
                              nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
      if (!DestroyWindow(top)) break;
    }
    Pump();
    win32::SetDriver(nullptr);
  }
  HWND Make(LPCSTR cls, LPCSTR text, DWORD style, RECT r) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent_, nullptr, nullptr, nullptr);
  }
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  const Recorded& Painted(const std::string& what, const std::string& text) {
    driver.grid.calls.clear();
    Pump();
    const Recorded* c = driver.grid.Last(what, text);
    static const Recorded none{"none"};
    EXPECT_NE(nullptr, c) << what << " " << text;
    return c ? *c : none;
  }

  RecordingDriver driver;
  HWND parent_ = nullptr;
};

TEST_F(LookTest, PushButtonsHandTheirStateAndClientRectangle) {
  HWND read = Make(WC_BUTTONA, "&Read", BS_DEFPUSHBUTTON | WS_TABSTOP, {80, 32, 176, 56});
  const Recorded& first = Painted("PushButton", "Read");
  EXPECT_EQ(first.rect.left, 80);  // client coordinates, offset to the screen by the core
  EXPECT_EQ(first.rect.right, 176);
  EXPECT_EQ(first.rect.bottom - first.rect.top, 24);
  EXPECT_TRUE(first.button.isDefault);
  EXPECT_FALSE(first.button.pressed || first.button.focused || first.button.disabled);
  EXPECT_EQ(first.button.align, static_cast<UINT>(DT_CENTER));

  SetFocus(read);
  SendMessageA(read, BM_SETSTATE, TRUE, 0);
  const Recorded& held = Painted("PushButton", "Read");
  EXPECT_TRUE(held.button.pressed && held.button.focused);
  EXPECT_FALSE(held.button.checked);

  SendMessageA(read, BM_SETSTATE, FALSE, 0);
  EnableWindow(read, FALSE);
  EXPECT_TRUE(Painted("PushButton", "Read").button.disabled);

  Make(WC_BUTTONA, "Left", BS_PUSHBUTTON | BS_LEFT, {0, 64, 96, 80});
  EXPECT_EQ(Painted("PushButton", "Left").button.align, static_cast<UINT>(DT_LEFT));
}

TEST_F(LookTest, PushLikeRadioButtonWhenCheckedIsPressedAndChecked) {
  HWND byte = Make(WC_BUTTONA, "BYTE", BS_AUTORADIOBUTTON | BS_PUSHLIKE, {0, 0, 64, 16});
  EXPECT_FALSE(Painted("PushButton", "BYTE").button.pressed);
  SendMessageA(byte, BM_SETCHECK, BST_CHECKED, 0);
  const Recorded& checked = Painted("PushButton", "BYTE");
  EXPECT_TRUE(checked.button.pressed && checked.button.checked);
  EXPECT_FALSE(checked.button.isDefault);
}

TEST_F(LookTest, MarksCarryTheirKindAndCheckState) {
  HWND box = Make(WC_BUTTONA, "Fast", BS_AUTO3STATE, {0, 0, 96, 16});
  HWND radio = Make(WC_BUTTONA, "Word", BS_RADIOBUTTON | BS_RIGHT, {0, 16, 96, 32});
  SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  const Recorded& mark = Painted("MarkButton", "Fast");
  EXPECT_EQ(mark.mark.kind, MarkKind::Check);
  EXPECT_EQ(mark.mark.check, static_cast<UINT>(BST_INDETERMINATE));
  EXPECT_EQ(mark.mark.align, static_cast<UINT>(DT_LEFT));
  SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
  const Recorded& dot = Painted("MarkButton", "Word");
  EXPECT_EQ(dot.mark.kind, MarkKind::Radio);
  EXPECT_EQ(dot.mark.check, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dot.mark.align, static_cast<UINT>(DT_RIGHT));
  Make(WC_BUTTONA, "Mode", BS_GROUPBOX, {0, 48, 160, 96});
  EXPECT_EQ(Painted("GroupBox", "Mode").rect.bottom, 96);
}

// Ten lines in four rows, the sixth selected: rows 2 to 5 in view, the bar at its third place.
TEST_F(LookTest, ListRowsAndScrollBarFollowTheView) {
  HWND list = Make(WC_LISTBOXA, "", WS_VSCROLL, {0, 0, 160, 64});
  for (char c = 'a'; c < 'a' + 10; ++c) {
    char line[2] = {c, '\0'};
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  SendMessageA(list, LB_SETCURSEL, 5, 0);
  SetFocus(list);
  driver.grid.calls.clear();
  Pump();
  const Recorded* top = driver.grid.Last("ListRow", "c");
  const Recorded* selected = driver.grid.Last("ListRow", "f");
  ASSERT_TRUE(top && selected);
  EXPECT_EQ(nullptr, driver.grid.Last("ListRow", "b"));
  EXPECT_EQ(top->rect.top, 0);
  EXPECT_EQ(selected->rect.top, 48);
  EXPECT_EQ(selected->rect.right, 152);  // the bar's column is not the row's
  EXPECT_TRUE(selected->row.selected && selected->row.focused);
  EXPECT_FALSE(top->row.selected || top->row.focused);
  const Recorded* bar = driver.grid.Last("ScrollBar", "");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->scroll.pos, 2);
  EXPECT_EQ(bar->scroll.max, 6);
  EXPECT_EQ(bar->scroll.page, 4);
  EXPECT_EQ(bar->rect.left, 152);
}

TEST_F(LookTest, EditHandsTheShownTextAndSelection) {
  HWND edit = Make(WC_EDITA, "2C0", ES_AUTOHSCROLL, {0, 0, 80, 16});
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 1, 3);
  const Recorded& field = Painted("EditText", "2C0");
  EXPECT_EQ(field.edit.selFrom, 1u);
  EXPECT_EQ(field.edit.selTo, 3u);
  EXPECT_TRUE(field.edit.showSelection);
  SetFocus(parent_);
  EXPECT_FALSE(Painted("EditText", "2C0").edit.showSelection);
}

TEST_F(LookTest, FrameHandsItsStylesAndTheDriverPlacesItsParts) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "LookTestFrame";
  RegisterClassA(&wc);
  HWND top = CreateWindowExA(0, "LookTestFrame", "Kestrin",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 80, 48, 320, 160,
                             nullptr, nullptr, nullptr, nullptr);
  SetActiveWindow(top);
  const Recorded& frame = Painted("WindowFrame", "Kestrin");
  EXPECT_EQ(frame.rect.left, 80);  // the window rectangle, on the screen
  EXPECT_EQ(frame.rect.right, 400);
  EXPECT_TRUE(frame.frame.caption && frame.frame.sysMenu && frame.frame.active);
  EXPECT_FALSE(frame.frame.minimizeBox || frame.frame.maximizeBox || frame.frame.sizeGrip);

  // A click on the caption is the driver's to place: here every part of the frame is a close box.
  driver.closeEverywhere = true;
  win32::InputMouse(WM_LBUTTONDOWN, {100, 52});
  win32::InputMouse(WM_LBUTTONUP, {100, 52});
  Pump();
  EXPECT_GT(driver.hitTests, 0);
  EXPECT_FALSE(IsWindow(top));
  UnregisterClassA("LookTestFrame", nullptr);
}

}  // namespace
