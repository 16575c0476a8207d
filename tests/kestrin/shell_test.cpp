// The application shell, as Kestrin has it: start-up, the main window, its size and style.
#include "kestrin_dlg_client.h"

#include <owl/except.h>
#include <owl/winmain.h>

#include "app_fixture.h"

namespace {

class KestrinShell : public support::AppFixture {};

TEST_F(KestrinShell, ShowCommandRule) {
  const struct {
    int given, shown;
  } cases[] = {{SW_HIDE, SW_HIDE},
               {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
               {SW_SHOWNORMAL, SW_SHOWNORMAL},
               {SW_SHOWMINIMIZED, SW_SHOWNORMAL},
               {SW_SHOWMAXIMIZED, SW_SHOWNORMAL},
               {SW_SHOW, SW_SHOWNORMAL},
               {SW_SHOWDEFAULT, SW_SHOWNORMAL}};
  for (const auto& c : cases) {
    SCOPED_TRACE("show command " + std::to_string(c.given));
    app_ = std::make_unique<TKestrinApp>();
    TApplication::InitCmdShow = c.given;
    Start();
    EXPECT_EQ(app_->nCmdShow, c.shown);
    EXPECT_EQ(IsWindowVisible(Frame()->GetHandle()) != 0, c.shown != SW_HIDE);
    EXPECT_FALSE(IsZoomed(Frame()->GetHandle()));
  }
}

TEST_F(KestrinShell, MainWindowIsTitledWithTheApplicationsName) {
  Start();
  char title[64] = "";
  GetWindowTextA(Frame()->GetHandle(), title, sizeof title);
  EXPECT_STREQ(title, "Kestrin Sample");
  EXPECT_NE(driver_.ScreenText().find(" Kestrin Sample "), std::string::npos);
}

TEST_F(KestrinShell, FrameHasCaptionSystemMenuAndSizingBorderOnly) {
  Start();
  DWORD style = GetWindowLongA(Frame()->GetHandle(), GWL_STYLE);
  for (DWORD bit : {WS_VISIBLE, WS_CLIPCHILDREN, WS_CAPTION, WS_SYSMENU, WS_THICKFRAME})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  for (DWORD bit : {WS_CHILD, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, 0u) << std::hex << bit;
  // The frame's top line: the system-menu mark, the title and the close box, nothing else.
  std::string top = support::Lines(driver_.ScreenText()).at(0);
  EXPECT_EQ(top.rfind("╔[-]", 0), 0u) << top;
  EXPECT_NE(top.find("[x]╗"), std::string::npos) << top;
  EXPECT_EQ(top.find("[_]"), std::string::npos) << top;
}

TEST_F(KestrinShell, ClientIsTheDialogWithoutItsCaption) {
  Start();
  HWND dialog = Dialog();
  DWORD style = GetWindowLongA(dialog, GWL_STYLE);
  EXPECT_EQ(style & WS_CHILD, static_cast<DWORD>(WS_CHILD));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), 0u);
  EXPECT_EQ(GetParent(dialog), Frame()->GetHandle());
  EXPECT_NE(GetDlgItem(dialog, 101), nullptr);
}

TEST_F(KestrinShell, FrameIsThirtyPixelsTallerThanItsClientNeeds) {
  Start();
  HWND frame = Frame()->GetHandle();
  // The dialog's own size, from its template: 225 x 128 dialog units.
  RECT dialogUnits = {0, 0, 225, 128};
  MapDialogRect(Dialog(), &dialogUnits);
  RECT shrunk = dialogUnits;
  AdjustWindowRectEx(&shrunk, GetWindowLongA(frame, GWL_STYLE), FALSE,
                     GetWindowLongA(frame, GWL_EXSTYLE));

  RECT actual;
  GetWindowRect(frame, &actual);
  EXPECT_EQ(actual.right - actual.left, shrunk.right - shrunk.left);
  EXPECT_EQ(actual.bottom - actual.top, shrunk.bottom - shrunk.top + 30);
  // The corner stayed where the frame was placed before it grew.
  TFrameWindow* window = Frame();
  EXPECT_EQ(actual.left, window->Attr.X == CW_USEDEFAULT ? actual.left : window->Attr.X);
}

TEST_F(KestrinShell, CommandTwoThousandNineReachesCmAbout) {
  Start();
  std::string before = driver_.ScreenText();
  EXPECT_TRUE(Frame()->RouteCommand(2009));
  EXPECT_FALSE(Frame()->RouteCommand(2010));
  SendMessageA(Frame()->GetHandle(), WM_COMMAND, 2009, 0);
  drivers::RunUntilIdle();
  EXPECT_EQ(driver_.ScreenText(), before);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_TRUE(IsWindow(Frame()->GetHandle()));
}

// A driver on which a message loop must never wait.
class NoLoopDriver : public drivers::HeadlessDriver {
 public:
  bool WaitForInput(int) override {
    waited = true;
    win32::InputClose();
    return true;
  }
  bool waited = false;
};

TEST(KestrinStartUp, ExceptionWhileBuildingTheMainWindowIsReportedOnce) {
  NoLoopDriver driver;
  win32::SetDriver(&driver);
  // A module without the dialog template: building the client throws.
  static const ResourceTable empty = {nullptr, 0};
  static TModule module(nullptr, RegisterModuleResources(&empty));
  ::Module = &module;

  char cmdLine[] = "";
  int code = WinMain(module.GetInstance(), nullptr, cmdLine, SW_SHOWNORMAL);

  EXPECT_NE(code, 0);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_FALSE(driver.waited) << "a message loop ran";
  win32::SetDriver(nullptr);
}

}  // namespace
