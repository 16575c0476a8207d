// The list box: order, the item messages, the rows on the screen, keys, mouse and notifications.
#include "controls_fixture.h"

namespace controls_test {
namespace {

using ListBoxTest = ControlsTest;
using win32::Tone;

LRESULT Add(HWND list, const char* text) {
  return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

std::vector<std::string> Items(HWND list) {
  std::vector<std::string> out;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    out.push_back(text);
  }
  return out;
}

TEST_F(ListBoxTest, SortedAndUnsortedOrder) {
  const char* lines[] = {"b", "LPT 3: absent", "A", "_x", "LPT 1: 378H", "a", "B", "lpt 2: 278H"};
  HWND plain = Make(WC_LISTBOXA, "", LBS_NOTIFY, 0, 0, 20, 5, 1);
  HWND sorted = Make(WC_LISTBOXA, "", LBS_NOTIFY | LBS_SORT, 30, 0, 20, 5, 2);
  std::vector<LRESULT> plainAt, sortedAt;
  for (const char* line : lines) {
    plainAt.push_back(Add(plain, line));
    sortedAt.push_back(Add(sorted, line));
  }
  EXPECT_EQ(std::vector<LRESULT>({0, 1, 2, 3, 4, 5, 6, 7}), plainAt);
  EXPECT_EQ(std::vector<std::string>(std::begin(lines), std::end(lines)), Items(plain));
  // Case folds to small letters, so '_' sorts before them; equal lines keep their order.
  EXPECT_EQ(std::vector<LRESULT>({0, 1, 0, 0, 3, 2, 4, 6}), sortedAt);
  EXPECT_EQ(std::vector<std::string>(
                {"_x", "A", "a", "b", "B", "LPT 1: 378H", "lpt 2: 278H", "LPT 3: absent"}),
            Items(sorted));

  // LB_INSERTSTRING puts a line where it is told, sorted list or not.
  EXPECT_EQ(0, SendMessageA(sorted, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")));
  EXPECT_EQ(9, SendMessageA(sorted, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("aa")));
  EXPECT_EQ("zz", Items(sorted).front());
  EXPECT_EQ("aa", Items(sorted).back());
}

TEST_F(ListBoxTest, ItemMessagesAndTheirErrors) {
  HWND list = Make(WC_LISTBOXA, "", 0, 0, 0, 20, 5);
  for (const char* line : {"In 0x2c, 0xff", "OK", "Out 0x378, 0x1ff", "OK"}) Add(list, line);
  char buffer[64];
  struct Case {
    UINT msg;
    WPARAM wParam;
    LRESULT result;
  };
  const Case cases[] = {
      {LB_GETCOUNT, 0, 4},
      {LB_GETTEXTLEN, 2, 16},
      {LB_GETTEXTLEN, 4, LB_ERR},
      {LB_GETTEXTLEN, static_cast<WPARAM>(-1), LB_ERR},
      {LB_GETTEXT, 4, LB_ERR},
      {LB_GETCURSEL, 0, LB_ERR},
      {LB_SETCURSEL, 7, LB_ERR},
      {LB_SETCURSEL, 2, 2},
      {LB_GETCURSEL, 0, 2},
      {LB_DELETESTRING, 9, LB_ERR},
      {LB_DELETESTRING, 0, 3},
      {LB_GETCURSEL, 0, 1},  // the selection moves with its line
      {LB_DELETESTRING, 1, 2},
      {LB_GETCURSEL, 0, LB_ERR},  // ... and goes with it
      {LB_SETCURSEL, static_cast<WPARAM>(-1), LB_ERR},
      {LB_INSERTSTRING, 5, LB_ERR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, SendMessageA(list, c.msg, c.wParam, reinterpret_cast<LPARAM>(buffer)))
        << std::hex << c.msg << " " << c.wParam;
  }
  EXPECT_EQ(2, SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)));
  EXPECT_STREQ("OK", buffer);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(0, SendMessageA(list, LB_GETCOUNT, 0, 0));
  EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0));
}

TEST_F(ListBoxTest, FindStringSearchesPrefixesOnwardAndRound) {
  HWND list = Make(WC_LISTBOXA, "", 0, 0, 0, 20, 5);
  for (const char* line : {"LPT 1: 378H", "LPT 2: 278H", "OK", "lpt 3: absent"}) Add(list, line);
  struct Case {
    int start;
    const char* prefix;
    LRESULT found;
  };
  const Case cases[] = {
      {-1, "lpt", 0}, {0, "LPT", 1}, {1, "lpt", 3},     {3, "LPT", 0},
      {-1, "ok", 2},  {2, "OK", 2},  {-1, "x", LB_ERR}, {-1, "LPT 1: 378H!", LB_ERR}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.found, SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(c.start),
                                    reinterpret_cast<LPARAM>(c.prefix)))
        << c.start << " " << c.prefix;
  }
}

// Only the rows in view are drawn; with more lines than rows a scroll bar column appears.
TEST_F(ListBoxTest, ShowsTheRowsInViewAndAScrollBar) {
  HWND list = Make(WC_LISTBOXA, "", WS_VSCROLL, 2, 2, 12, 3);
  Add(list, "line 0");
  Add(list, "line 1");
  EXPECT_EQ("line 0      ", Cells(2, 2, 12));
  EXPECT_EQ("line 1      ", Cells(2, 3, 12));
  EXPECT_EQ(Tone::Field, ToneAt(13, 4));

  for (int i = 2; i < 10; ++i) Add(list, ("a much longer line " + std::to_string(i)).c_str());
  EXPECT_EQ(LB_OKAY, SendMessageA(list, LB_SETTOPINDEX, 4, 0));
  SendMessageA(list, LB_SETCURSEL, 5, 0);
  EXPECT_EQ("a much long\u25b2", Cells(2, 2, 12));  // cut before the bar's up arrow
  EXPECT_EQ("a much long\u2588", Cells(2, 3, 12));
  EXPECT_EQ(U'\u25b2', Grid().At(13, 2).ch);
  EXPECT_EQ(U'\u25bc', Grid().At(13, 4).ch);
  EXPECT_EQ(Tone::Selection, ToneAt(2, 3));
  EXPECT_EQ(Tone::Field, ToneAt(2, 2));
  EXPECT_EQ(' ', Grid().At(14, 2).ch);

  // The top index stops where the last page is full.
  EXPECT_EQ(LB_OKAY, SendMessageA(list, LB_SETTOPINDEX, 9, 0));
  EXPECT_EQ(7, SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ("a much longer line 9", Items(list).back());
  EXPECT_EQ("a much long\u25bc", Cells(2, 4, 12));
  EXPECT_EQ(LB_ERR, SendMessageA(list, LB_SETTOPINDEX, 10, 0));
}

int g_listPaints = 0;
WNDPROC g_listProc = nullptr;

// Counts the paints that reach the list's rows, not those of its scroll bar's column alone.
LRESULT CALLBACK CountingList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RECT dirty{};
  if (msg == WM_PAINT && GetUpdateRect(hwnd, &dirty, FALSE)) {
    RECT client{};
    GetClientRect(hwnd, &client);
    SIZE cell = win32::CurrentMetrics().cell;
    if (dirty.left < client.right - cell.cx) ++g_listPaints;
  }
  return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

// A line added below the rows in view changes no row, so no row repaints (at most the scroll
// bar's column, which a driver draws again when the view's proportions change); unless it makes
// the scroll bar appear, which narrows the rows.
TEST_F(ListBoxTest, ALineBelowTheRowsInViewRepaintsOnlyWhenTheBarChanges) {
  HWND list = Make(WC_LISTBOXA, "", WS_VSCROLL, 2, 2, 12, 5);
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingList)));
  for (int i = 0; i < 5; ++i) Add(list, ("line " + std::to_string(i)).c_str());
  Row(2);
  struct Step {
    const char* what;
    int top;  // LB_SETTOPINDEX before the line is added; -1: left alone
    int paints;
    int thumbRow;  // the screen row of the bar's thumb afterwards
  };
  const Step steps[] = {
      {"the bar appears", -1, 1, 3},
      {"the thumb stays at the top", -1, 0, 3},
      {"the thumb moves up a row", 2, 0, 4},
      {"the thumb stays in its row", -1, 0, 4},
  };
  int line = 5;
  for (const Step& step : steps) {
    if (step.top >= 0) {
      SendMessageA(list, LB_SETTOPINDEX, step.top, 0);
      Row(2);
    }
    g_listPaints = 0;
    Add(list, ("line " + std::to_string(line++)).c_str());
    Row(2);
    EXPECT_EQ(step.paints, g_listPaints) << step.what;
    EXPECT_EQ(U'\u2588', Grid().At(13, step.thumbRow).ch) << step.what;
  }
  EXPECT_EQ("line 2     ", Cells(2, 2, 11));
  EXPECT_EQ(9, SendMessageA(list, LB_GETCOUNT, 0, 0));
}

RECT g_listDirty{};

LRESULT CALLBACK RecordingList(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) GetUpdateRect(hwnd, &g_listDirty, FALSE);
  return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

// A line added in view repaints the rows from its own down, not the rows above it (one added at
// the end only its own row); one inserted above the rows in view moves them all.
TEST_F(ListBoxTest, ALineInViewRepaintsOnlyTheRowsItChanges) {
  HWND list = Make(WC_LISTBOXA, "", 0, 2, 2, 12, 5);
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingList)));
  Add(list, "line 0");
  Add(list, "line 1");
  Row(2);
  SIZE cell = win32::CurrentMetrics().cell;
  struct Step {
    const char* what;
    int at;        // LB_INSERTSTRING's index; -1 appends
    int firstRow;  // the first client row repainted
    int lastRow;   // and the last
  };
  const Step steps[] = {
      {"appended", -1, 2, 2}, {"inserted at row 1", 1, 1, 4}, {"appended again", -1, 4, 4}};
  for (const Step& step : steps) {
    g_listDirty = {};
    SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(step.at),
                 reinterpret_cast<LPARAM>(step.what));
    Row(2);
    EXPECT_EQ(step.firstRow, win32::CellAt(g_listDirty.top, cell.cy)) << step.what;
    EXPECT_EQ(step.lastRow, win32::CellAt(g_listDirty.bottom, cell.cy) - 1) << step.what;
  }
  EXPECT_EQ("line 0      ", Cells(2, 2, 12));
  EXPECT_EQ("inserted at ", Cells(2, 3, 12));
  EXPECT_EQ("line 1      ", Cells(2, 4, 12));
  EXPECT_EQ("appended    ", Cells(2, 5, 12));
  EXPECT_EQ("appended aga", Cells(2, 6, 12));
}

// Keys move the selection and keep it in view; every change the user makes is told to the
// parent, and a double click is too.
TEST_F(ListBoxTest, KeysAndMouseSelectAndNotify) {
  HWND list = Make(WC_LISTBOXA, "", WS_VSCROLL | LBS_NOTIFY, 0, 1, 20, 4, 106);
  for (int i = 0; i < 20; ++i) Add(list, ("row " + std::to_string(i)).c_str());
  SetFocus(list);
  recorder.Clear();
  struct Step {
    UINT vk;
    LRESULT selected;
    LRESULT top;
  };
  const Step steps[] = {{VK_DOWN, 0, 0},   {VK_DOWN, 1, 0},    {VK_NEXT, 4, 1}, {VK_END, 19, 16},
                        {VK_DOWN, 19, 16}, {VK_PRIOR, 16, 16}, {VK_UP, 15, 15}, {VK_HOME, 0, 0}};
  for (const Step& s : steps) {
    Key(s.vk);
    EXPECT_EQ(s.selected, SendMessageA(list, LB_GETCURSEL, 0, 0)) << s.vk;
    EXPECT_EQ(s.top, SendMessageA(list, LB_GETTOPINDEX, 0, 0)) << s.vk;
  }
  // Every step but the Down at the end changed the selection.
  EXPECT_EQ(std::vector<WORD>(7, LBN_SELCHANGE), Notifications(list));

  recorder.Clear();
  Click(3, 3);
  EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
  win32::InputMouse(WM_LBUTTONDBLCLK, CellCentre(3, 3));
  Pump();
  EXPECT_EQ(std::vector<WORD>({LBN_SELCHANGE, LBN_DBLCLK}), Notifications(list));

  win32::InputMouse(WM_MOUSEWHEEL, CellCentre(3, 3), -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(3, SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  win32::InputMouse(WM_MOUSEWHEEL, CellCentre(3, 3), 2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(0, SendMessageA(list, LB_GETTOPINDEX, 0, 0));

  // What the program selects is not told.
  recorder.Clear();
  SendMessageA(list, LB_SETCURSEL, 7, 0);
  EXPECT_EQ(std::vector<WORD>{}, Notifications(list));
  EXPECT_EQ(DLGC_WANTARROWS | DLGC_WANTCHARS, SendMessageA(list, WM_GETDLGCODE, 0, 0));
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsNothing) {
  HWND list = Make(WC_LISTBOXA, "", 0, 0, 1, 20, 4, 106);
  Add(list, "one");
  Add(list, "two");
  SetFocus(list);
  recorder.Clear();
  Key(VK_DOWN);
  Click(2, 2);
  EXPECT_EQ(1, SendMessageA(list, LB_GETCURSEL, 0, 0));
  EXPECT_EQ(std::vector<WORD>{}, Notifications(list));
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole rows only: made or sized to show part of a row,
// its client area is shortened to the rows above it; with the style, or
// shorter than one row, it keeps the size it was given.
TEST_F(ListBoxTest, IntegralHeightShowsWholeRowsOnly) {
  int row = static_cast<int>(
      SendMessageA(Make(WC_LISTBOXA, "", 0, 0, 0, 4, 1), LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(row, 1);
  struct Case {
    const char* name;
    DWORD style;
    int height;   // asked for, in pixels
    int client;   // the client height it gets
    int resized;  // and once it is made two rows taller
  };
  const Case cases[] = {
      {"six and a half rows", 0, row * 13 / 2, row * 6, row * 8},
      {"whole rows", 0, row * 3, row * 3, row * 5},
      {"shorter than a row", 0, row / 2, row / 2, row * 2},
      {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT, row * 13 / 2, row * 13 / 2, row * 17 / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND list = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 100,
                                c.height, parent_, nullptr, nullptr, nullptr);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(c.client, client.bottom);
    EXPECT_EQ(100, client.right);
    SetWindowPos(list, nullptr, 0, 0, 100, c.height + row * 2, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(list, &client);
    EXPECT_EQ(c.resized, client.bottom);
    DestroyWindow(list);
  }
}

}  // namespace
}  // namespace controls_test
