// The dialog manager: templates and dialog units, tab order and focus, Enter and Esc, the default
// button, groups of radio buttons, modal dialogs. The controls here are small stand-ins that
// answer WM_GETDLGCODE as the standard ones do, so only the dialog manager is under test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "headless_fixture.h"
#include "msg_sequence.h"
#include "win32/resource.h"

namespace {

msgseq::Recorder* g_recorder = nullptr;

LRESULT CALLBACK FakeButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  switch (msg) {
    case WM_GETDLGCODE:
      switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case BM_SETSTYLE:
      SetWindowLongA(hwnd, GWL_STYLE,
                     static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      return 0;
    case BM_GETCHECK: return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    case BM_SETCHECK:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      return 0;
    case BM_CLICK:
      if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        for (HWND s = GetWindow(hwnd, GW_HWNDFIRST); s; s = GetWindow(s, GW_HWNDNEXT))
          SendMessageA(s, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
      return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK FakeEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  if (msg == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (msg == WM_CHAR) {
    char text[64];
    GetWindowTextA(hwnd, text, sizeof text);
    size_t n = std::strlen(text);
    if (n + 1 < sizeof text) text[n] = static_cast<char>(wParam), text[n + 1] = '\0';
    SetWindowTextA(hwnd, text);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FakeLabel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETDLGCODE) return DLGC_STATIC;
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The commands a dialog receives, and whether it answered WM_INITDIALOG with TRUE.
struct DialogLog {
  std::vector<WPARAM> commands;
  HWND initFocus = nullptr;
  BOOL initResult = TRUE;
  int initSetsFocusTo = 0;
  bool endOnCommand = false;
};
DialogLog* g_log = nullptr;

INT_PTR CALLBACK LoggingDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (!g_log) return FALSE;
  if (msg == WM_INITDIALOG) {
    g_log->initFocus = reinterpret_cast<HWND>(wParam);
    if (g_log->initSetsFocusTo) SetFocus(GetDlgItem(dialog, g_log->initSetsFocusTo));
    return g_log->initResult;
  }
  if (msg == WM_COMMAND) {
    g_log->commands.push_back(wParam);
    if (g_log->endOnCommand) EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPopupDialog = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

const DialogItemTemplate kTabItems[] = {
    {kChild, 0, 4, 4, 40, 10, 10, "FakeLabel", "Name:"},
    {kChild | WS_TABSTOP | WS_BORDER, 0, 48, 4, 40, 12, 11, "FakeEdit", "2C"},
    {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 100, 4, 40, 14, 12, "FakeButton", "One"},
    {kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 100, 20, 40, 14, 13, "FakeButton",
     "Off"},
    {WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 100, 36, 40, 14, 14, "FakeButton", "Hidden"},
    {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 100, 52, 40, 14, 15, "FakeButton", "Two"},
};
const DialogTemplate kTabDialog = {
    kPopupDialog, 0, 6, 15, 150, 80, nullptr, nullptr, "Tabs", 8, "MS Sans Serif", kTabItems, 6};

class DialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Register("FakeButton", FakeButton);
    Register("FakeEdit", FakeEdit);
    Register("FakeLabel", FakeLabel);
    g_recorder = &recorder;
    g_log = &log;
  }
  void TearDown() override {
    recorder.Pause();
    HeadlessTest::TearDown();
    g_recorder = nullptr;
    g_log = nullptr;
    for (const char* name : {"FakeButton", "FakeEdit", "FakeLabel"})
      UnregisterClassA(name, nullptr);
  }
  static void Register(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
  HWND Create(const DialogTemplate& t, HWND parent = nullptr) {
    return CreateDialogIndirectParamA(nullptr, &t, parent, LoggingDlgProc, 0);
  }
  void Key(UINT vk, bool shift = false) {
    win32::InputKey(vk, shift);
    Pump();
  }
  int FocusId() { return GetDlgCtrlID(GetFocus()); }
  int SetSelCount(HWND control) {
    int n = 0;
    for (const auto& r : recorder.Of(control))
      n += r.message == EM_SETSEL && r.wParam == 0 && r.lParam == -1;
    return n;
  }

  msgseq::Recorder recorder;
  DialogLog log;
};

TEST_F(DialogTest, DialogUnitsBecomePixelsThroughTheBaseUnits) {
  HWND dialog = Create(kTabDialog);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(10, 16));
  RECT client, window;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  EXPECT_EQ(client.right, 375);   // 150 * 10 / 4
  EXPECT_EQ(client.bottom, 160);  // 80 * 16 / 8
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);  // the template places the client area, not the frame
  EXPECT_EQ(origin.x, 15);
  EXPECT_EQ(origin.y, 30);
  EXPECT_EQ(window.left, 15 - 8);
  EXPECT_EQ(window.top, 30 - 16);

  struct Case {
    RECT units;
    RECT pixels;
  } cases[] = {
      {{0, 0, 4, 8}, {0, 0, 10, 16}},
      {{1, 1, 3, 3}, {3, 2, 8, 6}},  // 2.5 and 7.5 round away from zero, as MulDiv
      {{225, 128, 225, 128}, {563, 256, 563, 256}},
      {{-1, -3, 0, 0}, {-3, -6, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT r = c.units;
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    EXPECT_EQ(r.left, c.pixels.left) << c.units.left;
    EXPECT_EQ(r.top, c.pixels.top) << c.units.top;
    EXPECT_EQ(r.right, c.pixels.right) << c.units.right;
    EXPECT_EQ(r.bottom, c.pixels.bottom) << c.units.bottom;
  }
  RECT item;
  GetWindowRect(GetDlgItem(dialog, 11), &item);
  EXPECT_EQ(item.left - origin.x, 120);   // 48 units
  EXPECT_EQ(item.bottom - item.top, 24);  // 12 units
}

TEST_F(DialogTest, AChildDialogSitsInItsParentWithoutAFrame) {
  HWND parent = CreateWindowExA(0, "FakeLabel", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                400, 200, nullptr, nullptr, nullptr, nullptr);
  DialogTemplate t = kTabDialog;
  t.style = (t.style & ~WS_POPUP) | WS_CHILD;
  HWND dialog = Create(t, parent);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetParent(dialog), parent);
  EXPECT_TRUE(IsChild(parent, dialog));
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  EXPECT_EQ(window.right - window.left, client.right);
  EXPECT_EQ(window.left, 8 + 15);  // the parent's client origin plus 6 units
}

TEST_F(DialogTest, FirstTabStopHasTheFocusWithItsTextSelected) {
  HWND dialog = Create(kTabDialog);
  HWND edit = GetDlgItem(dialog, 11);
  EXPECT_EQ(log.initFocus, edit);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(SetSelCount(edit), 1);
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheFocusItSet) {
  log.initResult = FALSE;
  log.initSetsFocusTo = 12;
  HWND dialog = Create(kTabDialog);
  EXPECT_EQ(FocusId(), 12);
  EXPECT_EQ(SetSelCount(GetDlgItem(dialog, 11)), 0);
}

TEST_F(DialogTest, TabAndShiftTabWalkVisibleEnabledTabStops) {
  HWND dialog = Create(kTabDialog);
  ASSERT_EQ(FocusId(), 11);
  HWND edit = GetDlgItem(dialog, 11);
  struct Step {
    bool shift;
    int focus;
  } steps[] = {{false, 12}, {false, 15}, {false, 11}, {true, 15}, {true, 12}, {true, 11}};
  for (const Step& s : steps) {
    Key(VK_TAB, s.shift);
    EXPECT_EQ(FocusId(), s.focus) << (s.shift ? "Shift+Tab" : "Tab");
  }
  EXPECT_EQ(SetSelCount(edit), 3);  // on creation and on each arrival by the keyboard
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, 15));
  EXPECT_TRUE(log.commands.empty());
}

TEST_F(DialogTest, FocusComesBackWhenTheDialogIsActivatedAgain) {
  HWND dialog = Create(kTabDialog);
  Key(VK_TAB);
  ASSERT_EQ(FocusId(), 12);
  HWND other = CreateWindowExA(0, "FakeLabel", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), other);
  SetActiveWindow(dialog);
  EXPECT_EQ(FocusId(), 12);
  EXPECT_EQ(SetSelCount(GetDlgItem(dialog, 11)), 1);  // a restored focus selects nothing
}

TEST_F(DialogTest, EnterGoesToTheFocusedPushButtonElseTheDefault) {
  struct Case {
    const char* what;
    int focus;   // 0: leave the first tab stop
    WORD defId;  // 0: as the template has it
    int command;
  } cases[] = {
      {"focused push button", 12, 0, 12},
      {"edit: the template's default button", 0, 0, 15},
      {"edit: a default set with DM_SETDEFID", 0, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.commands.clear();
    HWND dialog = Create(kTabDialog);
    if (c.defId) SendMessageA(dialog, DM_SETDEFID, c.defId, 0);
    if (c.focus) SetFocus(GetDlgItem(dialog, c.focus));
    Key(VK_RETURN);
    ASSERT_EQ(log.commands.size(), 1u);
    EXPECT_EQ(log.commands[0], MAKEWPARAM(c.command, BN_CLICKED));
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTest, EnterWithoutADefaultButtonIsIdOkAndEscIsIdCancel) {
  static const DialogItemTemplate items[] = {
      {kChild | WS_TABSTOP, 0, 4, 4, 40, 12, 11, "FakeEdit", ""},
  };
  const DialogTemplate t = {kPopupDialog, 0,   0, 0,   100,   40, nullptr,
                            nullptr,      "x", 8, "x", items, 1};
  HWND dialog = Create(t);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), 0);
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  std::vector<WPARAM> want = {IDOK, IDCANCEL};
  EXPECT_EQ(log.commands, want);
  log.commands.clear();
  SendMessageA(dialog, WM_CLOSE, 0, 0);  // posts IDCANCEL
  Pump();
  EXPECT_EQ(log.commands, std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogTest, ALaterDefaultPushButtonTakesOverFromAnEarlierOne) {
  static const DialogItemTemplate items[] = {
      {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 4, 40, 14, 101, "FakeButton", "Read"},
      {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 24, 40, 14, 112, "FakeButton", "Write"},
  };
  const DialogTemplate t = {kPopupDialog, 0,   0, 0,   100,   60, nullptr,
                            nullptr,      "x", 8, "x", items, 2};
  HWND dialog = Create(t);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(112, DC_HASDEFID));
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, 101), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, 112), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

  // The focused push button looks like the default while it has the focus; the default id stays.
  ASSERT_EQ(FocusId(), 101);
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(FocusId(), 101);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, 101), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, 112), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(112, DC_HASDEFID));
}

// Kestrin's width buttons: a group box starts the group, a label sits inside it, and three
// automatic radio buttons follow.
TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndClickAutoRadioButtons) {
  static const DialogItemTemplate items[] = {
      {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 4, 40, 14, 2, "FakeButton", "Close"},
      {kChild | BS_GROUPBOX | WS_GROUP, 0, 4, 30, 152, 25, 107, "FakeButton", "Size"},
      {kChild, 0, 4, 60, 100, 10, 108, "FakeLabel", "(c)"},
      {kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 8, 40, 32, 12, 109, "FakeButton", "BYTE"},
      {kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 56, 40, 32, 12, 110, "FakeButton", "WORD"},
      {kChild | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 108, 40, 32, 12, 111, "FakeButton", "DWORD"},
  };
  const DialogTemplate t = {kPopupDialog, 0,   0, 0,   160,   80, nullptr,
                            nullptr,      "x", 8, "x", items, 6};
  HWND dialog = Create(t);
  SetFocus(GetDlgItem(dialog, 109));
  struct Step {
    UINT key;
    int focus;
  } steps[] = {{VK_DOWN, 110}, {VK_RIGHT, 111}, {VK_DOWN, 109}, {VK_UP, 111}, {VK_LEFT, 110}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(FocusId(), s.focus);
    EXPECT_EQ(IsDlgButtonChecked(dialog, s.focus), static_cast<UINT>(BST_CHECKED));
  }
  EXPECT_EQ(log.commands.back(), MAKEWPARAM(110, BN_CLICKED));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 111), FALSE), GetDlgItem(dialog, 107));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 2), FALSE), GetDlgItem(dialog, 2));
}

TEST_F(DialogTest, AControlThatWantsCharactersGetsThem) {
  HWND dialog = Create(kTabDialog);
  HWND edit = GetDlgItem(dialog, 11);
  SetWindowTextA(edit, "");
  for (char ch : std::string("1F")) win32::InputChar(ch);
  Pump();
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "1F");
}

// A driver may hand over several keys before the loop takes any: each goes to the focus of the
// moment it is taken, so a character typed after a Tab reaches the control the Tab moved to.
TEST_F(DialogTest, KeysHandedOverTogetherFollowTheFocus) {
  HWND dialog = Create(kTabDialog);
  HWND edit = GetDlgItem(dialog, 11);
  SetWindowTextA(edit, "");
  SetFocus(GetDlgItem(dialog, 15));
  win32::InputKey(VK_TAB);
  win32::InputChar('7');
  win32::InputKey(VK_TAB);
  Pump();
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "7");
  EXPECT_EQ(FocusId(), 12);
}

TEST_F(DialogTest, GetDlgItemTextCountsTheTerminator) {
  HWND dialog = Create(kTabDialog);
  SetDlgItemTextA(dialog, 11, "12345678");
  struct Case {
    int max;
    UINT count;
    const char* text;
  } cases[] = {
      {256, 8, "12345678"}, {9, 8, "12345678"}, {8, 7, "1234567"}, {2, 1, "1"}, {1, 0, ""}};
  for (const Case& c : cases) {
    char buffer[256];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetDlgItemTextA(dialog, 11, buffer, c.max), c.count) << c.max;
    EXPECT_STREQ(buffer, c.text) << c.max;
  }
  char buffer[8] = "junk";
  EXPECT_EQ(GetDlgItemTextA(dialog, 999, buffer, sizeof buffer), 0u);  // no such control
  EXPECT_STREQ(buffer, "");
}

TEST_F(DialogTest, ButtonHelpersGoThroughTheButtonMessages) {
  HWND dialog = Create(kTabDialog);
  EXPECT_TRUE(CheckDlgButton(dialog, 12, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 12), static_cast<UINT>(BST_CHECKED));
  CheckRadioButton(dialog, 12, 15, 15);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 12), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 15), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageA(dialog, 999, BM_GETCHECK, 0, 0), 0);
}

TEST_F(DialogTest, DialogDataLivesInTheDwlpSlots) {
  HWND dialog = Create(kTabDialog);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(LoggingDlgProc));
  SetWindowLongPtrA(dialog, DWLP_USER, 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 0x1234);
  EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);  // DS_SETFONT
  char name[16];
  GetClassNameA(dialog, name, sizeof name);
  EXPECT_STREQ(name, "#32770");
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilEndDialog) {
  HWND owner = CreateWindowExA(0, "FakeLabel", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               200, nullptr, nullptr, nullptr, nullptr);
  log.endOnCommand = true;
  bool ownerWasEnabled = true;
  struct Probe {
    HWND owner;
    bool* enabled;
  } probe{owner, &ownerWasEnabled};
  static Probe* g_probe = nullptr;
  g_probe = &probe;
  // Esc arrives once the dialog runs its own loop.
  PostMessageA(owner, WM_USER, 0, 0);
  WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(owner, GWLP_WNDPROC));
  static WNDPROC g_old = nullptr;
  g_old = old;
  SetWindowLongPtrA(owner, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                      if (m == WM_USER) {
                        *g_probe->enabled = IsWindowEnabled(g_probe->owner);
                        win32::InputKey(VK_ESCAPE);
                        return 0;
                      }
                      return g_old(h, m, w, l);
                    }));
  INT_PTR result = DialogBoxIndirectParamA(nullptr, &kTabDialog, owner, LoggingDlgProc, 0);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(ownerWasEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

WNDPROC g_buttonProc = nullptr;
LRESULT CALLBACK RecordedButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_recorder) g_recorder->Add(hwnd, msg, wParam, lParam);
  return CallWindowProcA(g_buttonProc, hwnd, msg, wParam, lParam);
}

// With the standard Button: the click reaches the button as posted mouse messages in client
// coordinates, and the dialog hears BN_CLICKED once.
TEST_F(DialogTest, ClickOnAStandardButtonSendsItsCommand) {
  static const DialogItemTemplate items[] = {
      {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 8, 40, 14, 101, "Button", "Read"},
  };
  const DialogTemplate t = {kPopupDialog, 0,   0, 0,   100,   40, nullptr,
                            nullptr,      "x", 8, "x", items, 1};
  HWND dialog = Create(t);
  HWND button = GetDlgItem(dialog, 101);
  g_buttonProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordedButton)));
  recorder.Clear();
  RECT r;
  GetWindowRect(button, &r);
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  win32::InputMouse(WM_LBUTTONDOWN, centre);
  win32::InputMouse(WM_LBUTTONUP, centre);
  Pump();
  std::vector<msgseq::Recorded> posted;
  for (const auto& m : recorder.Of(button)) {
    if (m.flags & msgseq::Posted) posted.push_back(m);
  }
  LPARAM at = MAKELPARAM(centre.x - r.left, centre.y - r.top);
  const msgseq::Message want[] = {
      {WM_LBUTTONDOWN, msgseq::Posted | msgseq::LParam, 0, at},
      {WM_LBUTTONUP, msgseq::Posted | msgseq::LParam, 0, at},
  };
  EXPECT_TRUE(msgseq::Recorder::Compare(posted, want, 2));
  EXPECT_EQ(log.commands, std::vector<WPARAM>{MAKEWPARAM(101, BN_CLICKED)});
  EXPECT_EQ(GetFocus(), button);
}

const DialogTemplate kResourceDialog = {
    kPopupDialog, 0, 0, 0, 100, 40, nullptr, nullptr, "From resources", 8, "x", kTabItems, 2};
const ResourceEntry kEntries[] = {
    {RT_DIALOG, MAKEINTRESOURCEA(2000), &kResourceDialog, sizeof kResourceDialog},
    {RT_DIALOG, "NAMED", &kResourceDialog, sizeof kResourceDialog},
};
const ResourceTable kTable = {kEntries, 2};

TEST_F(DialogTest, CreateDialogParamFindsTheTemplateInTheModule) {
  HINSTANCE module = RegisterModuleResources(&kTable);
  EXPECT_EQ(RegisterModuleResources(&kTable), module);
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(2000), nullptr, LoggingDlgProc, 0);
  ASSERT_TRUE(dialog);
  char caption[32];
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "From resources");
  EXPECT_TRUE(CreateDialogParamA(module, "named", nullptr, LoggingDlgProc, 0));
  EXPECT_TRUE(CreateDialogParamA(module, "#2000", nullptr, LoggingDlgProc, 0));

  SetLastError(0);
  EXPECT_FALSE(CreateDialogParamA(module, MAKEINTRESOURCEA(2001), nullptr, LoggingDlgProc, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_FALSE(FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_FALSE(FindResourceA(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEA(2000), RT_DIALOG));
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(2000), RT_DIALOG);
  EXPECT_EQ(SizeofResource(module, found), sizeof kResourceDialog);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(const_cast<ResourceTable*>(&kTable))),
            nullptr);  // not a resource handle
}

}  // namespace
