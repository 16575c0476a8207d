// The application shell, as Kestrin has it: start-up, the main window, its size and style.
#include "kestrin_dlg_client.h"

#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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

namespace {

// The command line is handled once the main window is on screen. To see the window at the moment
// the registry is written, another connection holds the store's write lock: the program's write
// then waits in SQLite's busy handler (asleep), and while it sleeps the window is looked at.
class KestrinRegistrationOrder : public support::AppFixture {};

bool Sleeping(pid_t tid) {
  std::string syscall = support::ReadFile("/proc/self/task/" + std::to_string(tid) + "/syscall");
  return syscall.rfind("230 ", 0) == 0 || syscall.rfind("35 ", 0) == 0;  // (clock_)nanosleep
}

TEST_F(KestrinRegistrationOrder, WindowIsShownBeforeTheRegistryIsWritten) {
  std::string store = registryDir_ / "registry.sqlite";
  HKEY key;  // let the store come into being with its schema
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  win32::registry::CloseStore();

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  pid_t main = static_cast<pid_t>(syscall(SYS_gettid));
  std::atomic<int> shownWhileWriting{-1};
  std::thread watcher([&] {
    for (int i = 0; i < 1000 && !Sleeping(main); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TFrameWindow* frame = app_->GetMainWindow();
    shownWhileWriting = frame && IsWindowVisible(frame->GetHandle()) ? 1 : 0;
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  });
  Start();
  watcher.join();

  EXPECT_EQ(shownWhileWriting, 1);
  HKEY icon;
  EXPECT_EQ(
      RegOpenKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0, KEY_READ, &icon),
      ERROR_SUCCESS);
  RegCloseKey(icon);
}

}  // namespace
