// The single-line edit: typing, keys, selection, the field's width, notifications.
#include <cstring>

#include "controls_fixture.h"
#include "win32/clipboard.h"

namespace controls_test {
namespace {

using EditTest = ControlsTest;
using win32::Tone;

DWORD Sel(HWND edit) { return static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0)); }

// A key with modifiers, as a driver hands it over.
struct Chord {
  UINT vk;
  bool shift = false, ctrl = false, alt = false;
};
constexpr Chord Shift(UINT vk) { return {vk, true}; }
constexpr Chord Ctrl(UINT vk) { return {vk, false, true}; }

// Without ES_AUTOHSCROLL the user types only what the field shows; what the program sets is
// kept whole all the same, and the field shows its beginning.
TEST_F(EditTest, FieldWithoutAutoScrollRefusesWhatDoesNotFit) {
  HWND field = Make(WC_EDITA, "", WS_BORDER | WS_TABSTOP, 10, 1, 6, 1, 103);
  SetFocus(field);
  recorder.Clear();
  Type("12345678");
  EXPECT_EQ("123456", Text(field));
  EXPECT_EQ("123456", Cells(10, 1, 6));
  std::vector<WORD> expected;
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {EN_UPDATE, EN_CHANGE});
  expected.insert(expected.end(), {EN_MAXTEXT, EN_MAXTEXT});
  EXPECT_EQ(expected, Notifications(field));

  SetWindowTextA(field, "12345678");
  EXPECT_EQ("12345678", Text(field));
  EXPECT_EQ("123456 ", Cells(10, 1, 7));
  char seven[8];
  EXPECT_EQ(7u, GetDlgItemTextA(parent_, 103, seven, sizeof seven));
  EXPECT_STREQ("1234567", seven);

  // Over-long text refuses more typing, but shrinks as usual.
  Key(VK_END);
  Type("9");
  EXPECT_EQ("12345678", Text(field));
  Key(VK_BACK);
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ("12345", Text(field));
  Type("ab");
  EXPECT_EQ("12345a", Text(field));
}

// The field holds Windows-1252 bytes, each one character and one cell: the euro sign typed is
// byte 0x80 and shows as itself, whatever bytes follow it.
TEST_F(EditTest, TypedWindows1252BytesShowAsTheirCharacters) {
  HWND field = Make(WC_EDITA, "", WS_BORDER, 10, 1, 6, 1);
  SetFocus(field);
  Type("A\x80\xe9\xa9?");
  EXPECT_EQ("A\x80\xe9\xa9?", Text(field));
  EXPECT_EQ("A€é©? ", Cells(10, 1, 6));
  EXPECT_EQ(15, Grid().CaretCell().x);
  Type("\x81");  // a byte the code page leaves undefined
  EXPECT_EQ("A€é©?\uFFFD", Cells(10, 1, 6));
}

TEST_F(EditTest, AutoScrollFieldTakesMoreThanItShows) {
  HWND field = Make(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 10, 1, 6, 1);
  SetFocus(field);
  Type("abcdefghij");
  EXPECT_EQ("abcdefghij", Text(field));
  EXPECT_EQ("fghij ", Cells(10, 1, 6));
  EXPECT_TRUE(Grid().CaretShown());
  EXPECT_EQ(15, Grid().CaretCell().x);
  Key(VK_HOME);
  EXPECT_EQ("abcdef", Cells(10, 1, 6));
  EXPECT_EQ(10, Grid().CaretCell().x);

  SendMessageA(field, EM_LIMITTEXT, 12, 0);
  Key(VK_END);
  Type("klmn");
  EXPECT_EQ("abcdefghijkl", Text(field));
}

// Keys and typing edit at the caret; typing replaces a selection.
TEST_F(EditTest, KeyboardEditing) {
  struct Step {
    const char* keys;  // '<' Left, '>' Right, 'H' Home, 'E' End, 'B' Backspace, 'D' Delete,
                       // 'A' select all; anything else after a '"' is typed
    const char* text;
    DWORD caret;
  };
  const Step steps[] = {
      {"E\"D", "2CD", 3},  {"<<\"x", "2xCD", 2}, {"B", "2CD", 1},  {"D", "2D", 1},
      {"H\"0", "02D", 1},  {"A\"378", "378", 3}, {"HDDDD", "", 0}, {"BD<>\"ab", "ab", 2},
      {"A<\"q", "qab", 1}, {"A>\"z", "qabz", 4},
  };
  HWND field = Make(WC_EDITA, "2C", WS_BORDER, 10, 1, 10, 1);
  SetFocus(field);
  for (const Step& s : steps) {
    for (const char* k = s.keys; *k; ++k) {
      switch (*k) {
        case '<': Key(VK_LEFT); break;
        case '>': Key(VK_RIGHT); break;
        case 'H': Key(VK_HOME); break;
        case 'E': Key(VK_END); break;
        case 'B': Key(VK_BACK); break;
        case 'D': Key(VK_DELETE); break;
        case 'A': SendMessageA(field, EM_SETSEL, 0, -1); break;
        case '"':
          Type(k + 1);
          k += std::strlen(k) - 1;
          break;
      }
    }
    EXPECT_EQ(s.text, Text(field)) << s.keys;
    EXPECT_EQ(MAKELONG(s.caret, s.caret), static_cast<LONG>(Sel(field))) << s.keys;
  }
}

TEST_F(EditTest, SelectionMessages) {
  HWND field = Make(WC_EDITA, "abcdef", WS_BORDER, 10, 1, 10, 1);
  struct Case {
    int start, end;
    WORD from, to;
  };
  const Case cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4},  {5, 1, 1, 5},
                        {3, 99, 3, 6}, {-1, 0, 6, 6}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SendMessageA(field, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    DWORD from = 0, to = 0;
    DWORD both = static_cast<DWORD>(SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                                 reinterpret_cast<LPARAM>(&to)));
    EXPECT_EQ(c.from, from) << c.start << "," << c.end;
    EXPECT_EQ(c.to, to) << c.start << "," << c.end;
    EXPECT_EQ(MAKELONG(c.from, c.to), static_cast<LONG>(both));
  }
  SendMessageA(field, EM_SETSEL, 1, 3);
  SendMessageA(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ("aXYZdef", Text(field));
  EXPECT_EQ(MAKELONG(4, 4), static_cast<LONG>(Sel(field)));

  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 1, 4);
  Row(1);
  EXPECT_EQ(Tone::Field, ToneAt(10, 1));
  EXPECT_EQ(Tone::Selection, ToneAt(11, 1));
  EXPECT_EQ(Tone::Selection, ToneAt(13, 1));
  EXPECT_EQ(Tone::Field, ToneAt(14, 1));
  EXPECT_EQ(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS,
            SendMessageA(field, WM_GETDLGCODE, 0, 0));

  // A selection past 65535 comes only through the pointers; the result is -1.
  std::string longText(70000, 'a');
  SetWindowTextA(field, longText.c_str());
  SendMessageA(field, EM_SETSEL, 2, -1);
  DWORD from = 0, to = 0;
  EXPECT_EQ(-1, SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                             reinterpret_cast<LPARAM>(&to)));
  EXPECT_EQ(2u, from);
  EXPECT_EQ(70000u, to);
}

// A click puts the caret before the character clicked, or after the text.
TEST_F(EditTest, ClickPlacesTheCaret) {
  HWND field = Make(WC_EDITA, "abc", WS_BORDER, 10, 1, 10, 1);
  Click(11, 1);
  EXPECT_EQ(field, GetFocus());
  Type("X");
  EXPECT_EQ("aXbc", Text(field));
  Click(18, 1);
  Type("!");
  EXPECT_EQ("aXbc!", Text(field));
  EXPECT_EQ(15, Grid().CaretCell().x);
}

TEST_F(EditTest, SetTextNotifiesAndPutsTheCaretFirst) {
  HWND field = Make(WC_EDITA, "2C", WS_BORDER, 10, 1, 10, 1);
  recorder.Clear();
  SetWindowTextA(field, "378");
  EXPECT_EQ(std::vector<WORD>({EN_UPDATE, EN_CHANGE}), Notifications(field));
  EXPECT_EQ(MAKELONG(0, 0), static_cast<LONG>(Sel(field)));
  EXPECT_EQ(3, GetWindowTextLengthA(field));
  EXPECT_EQ("378", Cells(10, 1, 3));
}

// The selection runs from where it began (the anchor) to the caret; typing replaces it. Shift+Home
// and then "1" used to insert before the text (port 0x1378) instead of replacing it.
TEST_F(EditTest, ShiftWithArrowsHomeAndEndSelects) {
  struct Case {
    const char* name;
    std::vector<Chord> keys;
    DWORD from, to;     // EM_GETSEL afterwards
    const char* typed;  // the text after typing "1"
  };
  const Case cases[] = {
      {"Shift+Home from the end", {{VK_END}, Shift(VK_HOME)}, 0, 4, "1"},
      {"Shift+End from the start", {{VK_HOME}, Shift(VK_END)}, 0, 4, "1"},
      {"Shift+Left twice", {{VK_END}, Shift(VK_LEFT), Shift(VK_LEFT)}, 2, 4, "371"},
      {"Shift+Right then back",
       {{VK_HOME}, Shift(VK_RIGHT), Shift(VK_RIGHT), Shift(VK_LEFT)},
       0,
       1,
       "178 "},
      {"across the anchor", {{VK_HOME}, {VK_RIGHT}, Shift(VK_RIGHT), Shift(VK_HOME)}, 0, 1, "178 "},
      {"Left collapses to the start", {{VK_END}, Shift(VK_HOME), {VK_LEFT}}, 0, 0, "1378 "},
      {"Right collapses to the end", {{VK_HOME}, Shift(VK_END), {VK_RIGHT}}, 4, 4, "378 1"},
      {"Ctrl+Shift+Left takes a word", {{VK_END}, {VK_LEFT, true, true}}, 0, 4, "1"},
  };
  HWND field = Make(WC_EDITA, "", WS_BORDER, 10, 1, 10, 1);
  SetFocus(field);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(field, "378 ");
    for (const Chord& k : c.keys) win32::InputKey(k.vk, k.shift, k.ctrl, k.alt);
    Pump();
    DWORD from = 0, to = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(c.from, from);
    EXPECT_EQ(c.to, to);
    Type("1");
    EXPECT_EQ(c.typed, Text(field));
  }
}

// The selection shows only while the field has the focus (without ES_NOHIDESEL).
TEST_F(EditTest, TheSelectionIsDrawnWhileFocused) {
  HWND field = Make(WC_EDITA, "2C12", WS_BORDER, 10, 1, 10, 1);
  HWND other = Make(WC_BUTTONA, "OK", BS_PUSHBUTTON, 30, 1, 6, 1, 101);
  SetFocus(field);
  win32::InputKey(VK_END);
  win32::InputKey(VK_LEFT, true);
  win32::InputKey(VK_LEFT, true);
  Pump();
  Row(1);
  EXPECT_EQ(Tone::Field, ToneAt(11, 1));
  EXPECT_EQ(Tone::Selection, ToneAt(12, 1));
  EXPECT_EQ(Tone::Selection, ToneAt(13, 1));
  EXPECT_EQ(Tone::Field, ToneAt(14, 1));
  SetFocus(other);
  Row(1);
  EXPECT_EQ(Tone::Field, ToneAt(12, 1));
}

// A press places the caret, a drag with the button held selects up to the pointer (on either
// side of the press), a double click takes the word under it.
TEST_F(EditTest, MouseDragAndDoubleClickSelect) {
  HWND field = Make(WC_EDITA, "LPT 378H end", WS_BORDER, 10, 1, 20, 1);
  auto at = [&](int col) { return CellCentre(col, 1); };
  win32::InputMouse(WM_LBUTTONDOWN, at(12));
  win32::InputMouse(WM_MOUSEMOVE, at(14));
  win32::InputMouse(WM_MOUSEMOVE, at(16));
  win32::InputMouse(WM_LBUTTONUP, at(16));
  Pump();
  EXPECT_EQ(field, GetFocus());
  EXPECT_EQ(MAKELONG(2, 6), static_cast<LONG>(Sel(field)));
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ("T 37", win32::ClipboardText(win32::Clipboard::Selection));
  // A move without the button held selects nothing.
  win32::InputMouse(WM_MOUSEMOVE, at(19));
  Pump();
  EXPECT_EQ(MAKELONG(2, 6), static_cast<LONG>(Sel(field)));

  win32::InputMouse(WM_LBUTTONDOWN, at(16));
  win32::InputMouse(WM_MOUSEMOVE, at(11));
  win32::InputMouse(WM_LBUTTONUP, at(11));
  Pump();
  DWORD from = 0, to = 0;
  SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(1u, from);
  EXPECT_EQ(6u, to);
  Type("x");  // the caret was at the pointer's end
  EXPECT_EQ("Lx8H end", Text(field));

  SetWindowTextA(field, "LPT 378H end");
  win32::InputMouse(WM_LBUTTONDOWN, at(15));
  win32::InputMouse(WM_LBUTTONUP, at(15));
  win32::InputMouse(WM_LBUTTONDBLCLK, at(15));
  win32::InputMouse(WM_LBUTTONUP, at(15));
  Pump();
  EXPECT_EQ(MAKELONG(4, 8), static_cast<LONG>(Sel(field)));
  EXPECT_EQ("378H", win32::ClipboardText(win32::Clipboard::Selection));
}

// Cut, copy and paste by every key a Windows edit knows, and by their messages; a paste takes
// the first line of what was copied, filtered as typing is, and what fits a field that does not
// scroll.
TEST_F(EditTest, ClipboardKeysAndMessages) {
  HWND field = Make(WC_EDITA, "2C12", WS_BORDER, 10, 1, 6, 1);
  SetFocus(field);
  struct Step {
    const char* name;
    std::vector<Chord> keys;
    UINT message;           // sent after the keys, when not 0
    const char* clipboard;  // set before the step, when not null
    const char* text;
    const char* clipboardAfter;
  };
  const Step steps[] = {
      {"Ctrl+C copies the selection",
       {{VK_END}, Shift(VK_LEFT), Shift(VK_LEFT), Ctrl('C')},
       0,
       "",
       "2C12",
       "12"},
      {"Ctrl+V replaces the selection", {Ctrl('V')}, 0, "70", "2C70", "70"},
      {"Ctrl+X cuts",
       {{VK_HOME}, Shift(VK_RIGHT), Shift(VK_RIGHT), Ctrl('X')},
       0,
       nullptr,
       "70",
       "2C"},
      {"Shift+Insert pastes", {{VK_END}, Shift(VK_INSERT)}, 0, nullptr, "702C", "2C"},
      {"Ctrl+Insert copies", {Shift(VK_HOME), Ctrl(VK_INSERT)}, 0, nullptr, "702C", "702C"},
      {"Shift+Delete cuts", {Shift(VK_DELETE)}, 0, nullptr, "", "702C"},
      {"a paste stops at a line break", {Ctrl('V')}, 0, "3\t78\r\nwrite", "378", "3\t78\r\nwrite"},
      {"a paste keeps to the field",
       {Shift(VK_HOME), Ctrl('V')},
       0,
       "123456789",
       "123456",
       "123456789"},
      {"WM_CUT", {{VK_END}, Shift(VK_LEFT)}, WM_CUT, nullptr, "12345", "6"},
      {"WM_PASTE", {{VK_HOME}}, WM_PASTE, nullptr, "612345", "6"},
      {"WM_COPY", {Shift(VK_END)}, WM_COPY, nullptr, "612345", "12345"},
      {"WM_CLEAR leaves the clipboard",
       {{VK_HOME}, Shift(VK_RIGHT)},
       WM_CLEAR,
       nullptr,
       "12345",
       "12345"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.clipboard) win32::SetClipboardText(win32::Clipboard::Clipboard, s.clipboard);
    for (const Chord& k : s.keys) win32::InputKey(k.vk, k.shift, k.ctrl, k.alt);
    Pump();
    if (s.message) SendMessageA(field, s.message, 0, 0);
    EXPECT_EQ(s.text, Text(field));
    EXPECT_EQ(s.clipboardAfter, win32::ClipboardText(win32::Clipboard::Clipboard));
  }
  // A read-only field copies but neither cuts nor pastes.
  SendMessageA(field, EM_SETSEL, 0, -1);
  SetWindowLongA(field, GWL_STYLE, GetWindowLongA(field, GWL_STYLE) | ES_READONLY);
  win32::InputKey('X', false, true);
  win32::InputKey('V', false, true);
  Pump();
  EXPECT_EQ("12345", Text(field));
  EXPECT_EQ("12345", win32::ClipboardText(win32::Clipboard::Clipboard));

  // What a password field holds is neither copied nor cut, nor offered as the selection.
  HWND secret = Make(WC_EDITA, "hunter2", WS_BORDER | ES_PASSWORD, 10, 3, 10, 1, 104);
  SetFocus(secret);
  win32::InputKey(VK_END);
  win32::InputKey(VK_HOME, true);
  win32::InputKey('C', false, true);
  win32::InputKey('X', false, true);
  Pump();
  EXPECT_EQ("hunter2", Text(secret));
  EXPECT_EQ("12345", win32::ClipboardText(win32::Clipboard::Clipboard));
  EXPECT_NE("hunter2", win32::ClipboardText(win32::Clipboard::Selection));
}

// One step of undo: a run of typing is one step, a paste another; undo again redoes; setting
// the text or EM_EMPTYUNDOBUFFER forgets it, and EM_REPLACESEL with FALSE cannot be undone.
TEST_F(EditTest, UndoTakesBackTheLastChange) {
  HWND field = Make(WC_EDITA, "2C", WS_BORDER, 10, 1, 10, 1);
  SetFocus(field);
  EXPECT_FALSE(SendMessageA(field, EM_CANUNDO, 0, 0));
  Key(VK_END);
  Type("12");
  Key(VK_BACK);
  EXPECT_EQ("2C1", Text(field));
  EXPECT_TRUE(SendMessageA(field, EM_CANUNDO, 0, 0));
  win32::InputKey('Z', false, true);
  Pump();
  EXPECT_EQ("2C", Text(field));
  SendMessageA(field, EM_UNDO, 0, 0);  // the undo undone
  EXPECT_EQ("2C1", Text(field));

  win32::SetClipboardText(win32::Clipboard::Clipboard, "70");
  Key(VK_HOME);
  Type("x");
  win32::InputKey('V', false, true);
  Pump();
  EXPECT_EQ("x702C1", Text(field));
  win32::InputKey(VK_BACK, false, false, true);  // Alt+Backspace
  Pump();
  EXPECT_EQ("x2C1", Text(field));
  SendMessageA(field, WM_UNDO, 0, 0);
  EXPECT_EQ("x702C1", Text(field));

  SendMessageA(field, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageA(field, EM_CANUNDO, 0, 0));
  EXPECT_TRUE(SendMessageA(field, EM_UNDO, 0, 0));  // always, on a single line
  EXPECT_EQ("x702C1", Text(field));
  SendMessageA(field, EM_SETSEL, 0, 1);
  SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("y"));
  EXPECT_TRUE(SendMessageA(field, EM_CANUNDO, 0, 0));
  SendMessageA(field, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("z"));
  EXPECT_FALSE(SendMessageA(field, EM_CANUNDO, 0, 0));
  Type("q");
  SetWindowTextA(field, "378");
  EXPECT_FALSE(SendMessageA(field, EM_CANUNDO, 0, 0));
}

// Text pasted from outside (a terminal's bracketed paste) goes to the focus of the moment it is
// taken, through the paste's filter; a control that takes no text ignores it.
TEST_F(EditTest, APasteFromOutsideGoesToTheFocusedField) {
  HWND field = Make(WC_EDITA, "", WS_BORDER | WS_TABSTOP, 10, 1, 6, 1);
  HWND button = Make(WC_BUTTONA, "Read", BS_PUSHBUTTON | WS_TABSTOP, 30, 1, 8, 1, 101);
  SetFocus(button);
  win32::InputPaste("99");
  Pump();
  EXPECT_EQ("", Text(field));
  SetFocus(field);
  recorder.Clear();
  win32::InputPaste("2C12345678\nRead");
  Pump();
  EXPECT_EQ("2C1234", Text(field));
  EXPECT_EQ(std::vector<WORD>({EN_UPDATE, EN_CHANGE, EN_MAXTEXT}), Notifications(field));
  win32::InputKey('Z', false, true);
  Pump();
  EXPECT_EQ("", Text(field));
}

// The clipboard is the driver's to share: it hears of each text and may answer with its own.
TEST(EditClipboard, TheDriverSharesTheClipboard) {
  struct Sharing : win32::Driver {
    std::vector<std::string> told;
    std::string outside = "80";
    void ClipboardChanged(win32::Clipboard which, std::string_view text) override {
      told.push_back((which == win32::Clipboard::Clipboard ? "clipboard " : "selection ") +
                     std::string(text));
    }
    bool ClipboardText(win32::Clipboard which, std::string* text) override {
      if (which != win32::Clipboard::Clipboard) return false;
      *text = outside;
      return true;
    }
  } driver;
  win32::RegisterStandardControls();
  win32::SetDriver(&driver);
  HWND field = CreateWindowExA(0, WC_EDITA, "2C", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 80,
                               16, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, field);
  SetFocus(field);
  ASSERT_EQ(field, GetFocus());
  win32::InputKey(VK_END);
  win32::InputKey(VK_HOME, true);
  win32::InputKey('C', false, true);
  win32::InputKey(VK_END);
  win32::InputKey('V', false, true);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(std::vector<std::string>({"selection 2C", "clipboard 2C"}), driver.told);
  EXPECT_EQ("2C80", Text(field));
  DestroyWindow(field);
  win32::SetDriver(nullptr);
}

}  // namespace
}  // namespace controls_test
