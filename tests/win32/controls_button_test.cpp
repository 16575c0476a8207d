// Buttons on the headless screen: clicks, radio groups, push-like and default looks, group boxes.
#include "controls_fixture.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;
using win32::Tone;

// A mouse click, Space and BM_CLICK each tell the parent once; a press that leaves the button
// before it is let go tells nothing.
TEST_F(ButtonTest, ClickSendsOneCommand) {
  HWND read = Make(WC_BUTTONA, "Read", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 2, 12, 1, 101);
  const msgseq::Message expected[] = {
      {WM_PARENTNOTIFY, msgseq::Sent | msgseq::Optional},
      {WM_KILLFOCUS, msgseq::Sent | msgseq::Optional},  // the button takes the focus
      {WM_COMMAND, msgseq::Sent | msgseq::WParam | msgseq::LParam, MAKEWPARAM(101, BN_CLICKED),
       reinterpret_cast<LPARAM>(read)},
  };

  Click(14, 2);
  EXPECT_TRUE(recorder.MatchesFor(parent_, expected));

  recorder.Clear();
  SetFocus(read);
  recorder.Clear();
  win32::InputKey(VK_SPACE);
  Pump();
  EXPECT_TRUE(recorder.MatchesFor(parent_, expected));

  recorder.Clear();
  SendMessageA(read, BM_CLICK, 0, 0);
  EXPECT_TRUE(recorder.MatchesFor(parent_, expected));

  recorder.Clear();
  win32::InputMouse(WM_LBUTTONDOWN, CellCentre(14, 2));
  Pump();
  EXPECT_EQ(Tone::ButtonPressed, ToneAt(14, 2));
  win32::InputMouse(WM_MOUSEMOVE, CellCentre(40, 10));
  Pump();
  EXPECT_EQ(Tone::ButtonDefault, ToneAt(14, 2));
  win32::InputMouse(WM_LBUTTONUP, CellCentre(40, 10));
  Pump();
  EXPECT_EQ(std::vector<WORD>{}, Notifications(read));
  EXPECT_EQ(0u, SendMessageA(read, BM_GETSTATE, 0, 0) & BST_PUSHED);
}

// The width buttons of the port tester: a group box begins the group, three push-like auto radio
// buttons follow. Radios outside the group keep their state.
TEST_F(ButtonTest, AutoRadioButtonsExcludeOneAnotherWithinTheirGroup) {
  const DWORD radio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP;
  HWND before = Make(WC_BUTTONA, "Before", BS_AUTORADIOBUTTON, 1, 1, 12, 1, 90);
  Make(WC_BUTTONA, "Size", BS_GROUPBOX | WS_GROUP, 1, 3, 40, 3, 107);
  HWND byte = Make(WC_BUTTONA, "BYTE", radio, 2, 4, 10, 1, 109);
  HWND word = Make(WC_BUTTONA, "WORD", radio, 14, 4, 10, 1, 110);
  HWND dword = Make(WC_BUTTONA, "DWORD", radio, 26, 4, 10, 1, 111);
  HWND after = Make(WC_BUTTONA, "After", BS_AUTORADIOBUTTON | WS_GROUP, 1, 7, 12, 1, 112);
  SendMessageA(before, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(after, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(byte, BM_SETCHECK, BST_CHECKED, 0);

  struct Step {
    HWND clicked;
    LRESULT byte, word, dword;
  };
  const Step steps[] = {{word, 0, 1, 0}, {dword, 0, 0, 1}, {dword, 0, 0, 1}, {byte, 1, 0, 0}};
  for (const Step& s : steps) {
    SendMessageA(s.clicked, BM_CLICK, 0, 0);
    EXPECT_EQ(s.byte, SendMessageA(byte, BM_GETCHECK, 0, 0));
    EXPECT_EQ(s.word, SendMessageA(word, BM_GETCHECK, 0, 0));
    EXPECT_EQ(s.dword, SendMessageA(dword, BM_GETCHECK, 0, 0));
  }
  EXPECT_EQ(BST_CHECKED, SendMessageA(before, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendMessageA(after, BM_GETCHECK, 0, 0));
  EXPECT_EQ(std::vector<WORD>({BN_CLICKED, BN_CLICKED}), Notifications(dword));
}

// A checked push-like button stays down, on the grid too, until another one of its group is
// chosen.
TEST_F(ButtonTest, CheckedPushLikeButtonIsShownPressed) {
  const DWORD radio = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP;
  Make(WC_BUTTONA, "Size", BS_GROUPBOX | WS_GROUP, 1, 3, 30, 3, 107);
  HWND byte = Make(WC_BUTTONA, "BYTE", radio, 2, 4, 10, 1, 109);
  HWND word = Make(WC_BUTTONA, "WORD", radio, 14, 4, 10, 1, 110);
  CheckDlgButton(parent_, 109, BST_CHECKED);

  EXPECT_EQ("[*BYTE*]    [ WORD ]", Cells(3, 4, 20));
  EXPECT_EQ(Tone::ButtonPressed, ToneAt(4, 4));
  EXPECT_EQ(Tone::Button, ToneAt(16, 4));

  Click(17, 4);
  EXPECT_EQ(BST_CHECKED, SendMessageA(word, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_UNCHECKED, SendMessageA(byte, BM_GETCHECK, 0, 0));
  EXPECT_EQ("[ BYTE ]    [*WORD*]", Cells(3, 4, 20));
  EXPECT_EQ(Tone::Button, ToneAt(4, 4));
  EXPECT_EQ(Tone::ButtonPressed, ToneAt(16, 4));
  EXPECT_EQ(BST_CHECKED, SendMessageA(word, BM_GETSTATE, 0, 0) & ~BST_FOCUS);
}

// The focus mark goes with the focus, also from a button that changes nothing else on the way.
TEST_F(ButtonTest, FocusMarkLeavesWithTheFocus) {
  HWND byte = Make(WC_BUTTONA, "BYTE", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 2, 4, 10, 1,
                   109);
  HWND word = Make(WC_BUTTONA, "WORD", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, 14, 4, 10, 1,
                   110);
  SetFocus(byte);
  Row(4);
  EXPECT_TRUE(Grid().At(4, 4).focus);

  SetFocus(word);
  Row(4);
  EXPECT_FALSE(Grid().At(4, 4).focus);
  EXPECT_TRUE(Grid().At(16, 4).focus);
}

// The dialog manager moves the default look with BM_SETSTYLE; the text stays centred.
TEST_F(ButtonTest, DefaultLookFollowsTheStyle) {
  HWND read = Make(WC_BUTTONA, "Read", BS_DEFPUSHBUTTON, 0, 1, 12, 1, 101);
  HWND close = Make(WC_BUTTONA, "Close", BS_PUSHBUTTON, 0, 3, 13, 1, 2);
  EXPECT_EQ("  [>Read<]", Row(1));
  EXPECT_EQ(Tone::ButtonDefault, ToneAt(4, 1));
  EXPECT_EQ("  [ Close ]", Row(3));

  SendMessageA(read, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessageA(close, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ("  [ Read ]", Row(1));
  EXPECT_EQ(Tone::Button, ToneAt(4, 1));
  EXPECT_EQ("  [>Close<]", Row(3));
  EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, SendMessageA(close, WM_GETDLGCODE, 0, 0));
  EXPECT_EQ(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, SendMessageA(read, WM_GETDLGCODE, 0, 0));
}

// A label longer than its button is cut at the button's edge, never drawn over the neighbour.
TEST_F(ButtonTest, LabelIsCutAtTheButtonEdge) {
  Make(WC_BUTTONA, "Normal Mode", BS_PUSHBUTTON, 0, 1, 8, 1, 101);
  Make(WC_STATICA, "next", SS_LEFT, 8, 1, 6, 1, 102);
  EXPECT_EQ("[ Normalnext", Row(1));
}

// The group box frames its buttons and has its text in the top line; it is no target.
TEST_F(ButtonTest, GroupBoxIsAFrameThatTakesNothing) {
  HWND group = Make(WC_BUTTONA, "Size", BS_GROUPBOX | WS_GROUP, 0, 1, 20, 3, 107);
  Make(WC_BUTTONA, "BYTE", BS_AUTORADIOBUTTON | BS_PUSHLIKE, 2, 2, 10, 1, 109);
  std::string line;
  for (int i = 0; i < 12; ++i) line += "\u2500";
  EXPECT_EQ("\u250c Size " + line + "\u2510", Row(1));
  EXPECT_EQ("\u2502  [ BYTE ]        \u2502", Row(2));
  EXPECT_EQ(DLGC_STATIC, SendMessageA(group, WM_GETDLGCODE, 0, 0));
  SendMessageA(group, BM_CLICK, 0, 0);
  EXPECT_EQ(std::vector<WORD>{}, Notifications(group));
  EXPECT_NE(group, GetFocus());
}

TEST_F(ButtonTest, DialogCodesByStyle) {
  struct Case {
    DWORD style;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON | BS_CENTER, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTORADIOBUTTON | BS_PUSHLIKE, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTONA, "x", c.style, 0, 0, 5, 1);
    EXPECT_EQ(c.code, SendMessageA(b, WM_GETDLGCODE, 0, 0)) << std::hex << c.style;
    DestroyWindow(b);
  }
}

}  // namespace
}  // namespace controls_test
