// The single-line edit: typing, keys, selection, the field's width, notifications.
#include <cstring>

#include "controls_fixture.h"

namespace controls_test {
namespace {

using EditTest = ControlsTest;
using win32::Tone;

DWORD Sel(HWND edit) { return static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0)); }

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

}  // namespace
}  // namespace controls_test
