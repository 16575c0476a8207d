#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <owl/applicat.h>
#include <owl/except.h>

#include "fixture.h"

namespace owltest {
namespace {
using Log = std::vector<std::string>;

class TLoggingFrame : public TFrameWindow {
 public:
  explicit TLoggingFrame(Log& log) : TFrameWindow(nullptr, "Run Test"), log_(log) {}
  ~TLoggingFrame() override { log_.push_back("~frame"); }
  void SetupWindow() override {
    log_.push_back("SetupWindow");
    TFrameWindow::SetupWindow();
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_CLOSE) log_.push_back("WM_CLOSE");
    if (msg == WM_DESTROY) log_.push_back("WM_DESTROY");
    return TFrameWindow::WindowProc(msg, wParam, lParam);
  }

 private:
  Log& log_;
};

class TLoggingApp : public TApplication {
 public:
  TLoggingApp(Log& log, bool failInMainWindow)
      : TApplication("Run Test", ::Module, nullptr), log_(log), fail_(failInMainWindow) {}
  ~TLoggingApp() override { log_.push_back("~app"); }

  void InitApplication() override { log_.push_back("InitApplication"); }
  void InitInstance() override {
    log_.push_back("InitInstance");
    TApplication::InitInstance();
    log_.push_back(IsWindowVisible(GetMainWindow()->GetHandle()) ? "visible" : "hidden");
    GetMainWindow()->PostMessage(WM_CLOSE);  // as if the user closed it at once
  }
  void InitMainWindow() override {
    log_.push_back("InitMainWindow");
    if (fail_) throw TXOwl("no frame today");
    SetMainWindow(new TLoggingFrame(log_));
  }
  int MessageLoop() override {
    log_.push_back("MessageLoop");
    int status = TApplication::MessageLoop();
    log_.push_back("loop ended " + std::to_string(status));
    return status;
  }
  int TermInstance(int status) override {
    log_.push_back("TermInstance");
    return TApplication::TermInstance(status);
  }
  bool CanClose() override {
    log_.push_back("CanClose");
    return TApplication::CanClose();
  }

 private:
  Log& log_;
  bool fail_;
};

// As a program's WinMain and AppMain do it.
int RunLikeAProgram(Log& log, bool failInMainWindow) {
  try {
    TLoggingApp app(log, failInMainWindow);
    return app.Run();
  } catch (xmsg& x) {
    return HandleGlobalException(x, nullptr, nullptr);
  }
}

class AppRun : public OwlTest {};

TEST_F(AppRun, InitialisesRunsTheLoopUntilTheMainWindowClosesThenCleansUp) {
  int status = RunLikeAProgram(log, false);
  const Log expected = {
      "InitApplication", "InitInstance", "InitMainWindow", "SetupWindow", "visible",
      "MessageLoop",     "WM_CLOSE",     "CanClose",       "WM_DESTROY",  "loop ended 0",
      "TermInstance",    "~app",         "~frame",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(driver.boxes.empty());
}

TEST_F(AppRun, AnExceptionWhileTheMainWindowIsBuiltIsReportedOnceWithoutALoop) {
  int status = RunLikeAProgram(log, true);
  const Log expected = {"InitApplication", "InitInstance", "InitMainWindow", "~app"};
  EXPECT_EQ(log, expected);
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].text, "no frame today");
  EXPECT_EQ(driver.boxes[0].caption, "Unhandled Exception");
  EXPECT_EQ(driver.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(status, 1);
}

// With no driver there is no screen for a box and nobody to answer it: the report goes to standard
// error instead of a message loop that would wait for ever.
TEST_F(AppRun, WithoutADriverTheExceptionIsReportedOnStandardError) {
  win32::SetDriver(nullptr);
  xmsg failure("no screen today");
  ::testing::internal::CaptureStderr();
  int status = HandleGlobalException(failure, nullptr, nullptr);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "Unhandled Exception: no screen today\n");
  EXPECT_TRUE(driver.boxes.empty());
}

TEST_F(AppRun, APreviousInstanceSkipsInitApplication) {
  TApplication::InitHPrevInstance = Resources();
  RunLikeAProgram(log, false);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "InitInstance");
}

TEST_F(AppRun, HiddenShowCommandLeavesTheMainWindowHidden) {
  TApplication::InitCmdShow = SW_HIDE;
  RunLikeAProgram(log, false);
  EXPECT_NE(std::find(log.begin(), log.end(), "hidden"), log.end());
}

TEST_F(AppRun, MessageBoxCaptionDefaultsToTheApplicationName) {
  Log unused;
  TLoggingApp app(unused, false);
  app.MessageBox(nullptr, "text", nullptr, MB_OK | MB_ICONSTOP);
  app.MessageBox(nullptr, "text", "Given", MB_OK);
  ASSERT_EQ(driver.boxes.size(), 2u);
  EXPECT_EQ(driver.boxes[0].caption, "Run Test");
  EXPECT_EQ(driver.boxes[1].caption, "Given");
}

TEST_F(AppRun, StartParametersReachTheApplication) {
  TApplication::GetInitCmdLine() = "-u file";
  TApplication::InitCmdShow = SW_SHOWMAXIMIZED;
  TModule* none = nullptr;
  {
    TApplication app("Params", none);
    EXPECT_STREQ(app.GetCmdLine(), "-u file");
    EXPECT_EQ(app.nCmdShow, SW_SHOWMAXIMIZED);
    EXPECT_EQ(app.GetInstance(), Resources());
    EXPECT_EQ(none, &app);  // with no module the application becomes it
  }
  EXPECT_EQ(none, nullptr);
}
}  // namespace
}  // namespace owltest
