#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <owl/applicat.h>
#include <owl/decframe.h>
#include <owl/dialog.h>
#include <owl/except.h>

#include "fixture.h"
#include "win32/icon.h"

namespace owltest {
namespace {
using Log = std::vector<std::string>;

class TClient : public TDialog {
 public:
  TClient(Log& log) : TDialog(nullptr, kDialog), log_(log) {}
  void CmGo() {
    log_.push_back("CmGo");
    SetDlgItemTextA(GetHandle(), 102, "went");
  }
  DECLARE_RESPONSE_TABLE(TClient);

 private:
  Log& log_;
};
DEFINE_RESPONSE_TABLE1(TClient, TDialog)
  EV_COMMAND(101, CmGo),
END_RESPONSE_TABLE;

class TTestApp : public TApplication {
 public:
  TTestApp(Log& log, bool shrink)
      : TApplication("Frame Test", ::Module), log_(log), shrink_(shrink) {}
  void InitMainWindow() override {
    client = new TClient(log_);
    frame = new TDecoratedFrame(nullptr, "Frame Test", client, true, nullptr);
    if (shrink_) frame->SetFlag(wfShrinkToClient);
    SetMainWindow(frame);
  }
  bool CanClose() override {
    log_.push_back("CanClose");
    return allowClose;
  }
  void CmAbout() { log_.push_back("CmAbout"); }
  DECLARE_RESPONSE_TABLE(TTestApp);

  TDecoratedFrame* frame = nullptr;
  TClient* client = nullptr;
  bool allowClose = true;

 private:
  Log& log_;
  bool shrink_;
};
DEFINE_RESPONSE_TABLE1(TTestApp, TApplication)
  EV_COMMAND(2009, CmAbout),
END_RESPONSE_TABLE;

TRect ScreenClientRect(HWND hwnd) {
  TRect r;
  ::GetClientRect(hwnd, &r);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return TRect(origin.x, origin.y, origin.x + r.Width(), origin.y + r.Height());
}

TRect WindowRect(HWND hwnd) {
  TRect r;
  ::GetWindowRect(hwnd, &r);
  return r;
}

class FrameDialog : public OwlTest {
 protected:
  TTestApp& Start(bool shrink) {
    app = std::make_unique<TTestApp>(log, shrink);
    app->InitInstance();
    return *app;
  }
  HWND Dialog() const { return app->client->GetHandle(); }
  HWND Frame() const { return app->frame->GetHandle(); }

  std::unique_ptr<TTestApp> app;
};

TEST_F(FrameDialog, ClientDialogBecomesAChildThatFillsTheClientArea) {
  Start(false);
  DWORD style = static_cast<DWORD>(GetWindowLongA(Dialog(), GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU | WS_THICKFRAME), 0u);
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(GetParent(Dialog()), Frame());
  EXPECT_EQ(WindowRect(Dialog()), ScreenClientRect(Frame()));

  TRect frame = WindowRect(Frame());
  app->frame->SetWindowPos(nullptr, 0, 0, frame.Width() + 40, frame.Height() + 24,
                           SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(WindowRect(Dialog()), ScreenClientRect(Frame())) << "after the frame grew";
}

TEST_F(FrameDialog, ShrinkToClientMakesTheClientAreaTheDialogsSize) {
  Start(true);
  RECT units{0, 0, 160, 80};  // the template's size
  MapDialogRect(Dialog(), &units);
  TRect client = ScreenClientRect(Frame());
  EXPECT_EQ(client.Width(), units.right);
  EXPECT_EQ(client.Height(), units.bottom);
  EXPECT_EQ(WindowRect(Dialog()), client);
}

TEST_F(FrameDialog, CommandsGoToTheWindowThenItsParentsThenTheApplication) {
  Start(false);
  HWND go = GetDlgItem(Dialog(), 101);
  const struct {
    const char* what;
    HWND target;
    WPARAM wParam;
    LPARAM lParam;
    const char* handled;
  } cases[] = {
      {"button click", Dialog(), MAKEWPARAM(101, BN_CLICKED), reinterpret_cast<LPARAM>(go), "CmGo"},
      {"menu command to the dialog", Dialog(), MAKEWPARAM(101, 0), 0, "CmGo"},
      {"a notification is no command", Dialog(), MAKEWPARAM(101, BN_SETFOCUS),
       reinterpret_cast<LPARAM>(go), ""},
      {"the application's command via the dialog", Dialog(), MAKEWPARAM(2009, 0), 0, "CmAbout"},
      {"the application's command via the frame", Frame(), MAKEWPARAM(2009, 0), 0, "CmAbout"},
      {"the dialog's command does not reach it from the frame", Frame(), MAKEWPARAM(101, 0), 0, ""},
  };
  for (const auto& c : cases) {
    log.clear();
    SendMessageA(c.target, WM_COMMAND, c.wParam, c.lParam);
    EXPECT_EQ(log, *c.handled ? Log{c.handled} : Log{}) << c.what;
  }
  char text[16] = "";
  GetDlgItemTextA(Dialog(), 102, text, sizeof text);
  EXPECT_STREQ(text, "went");
}

TEST_F(FrameDialog, EscapeInTheClientClosesTheMainWindowAndEndsTheLoop) {
  Start(false);
  SetFocus(GetDlgItem(Dialog(), 101));
  win32::InputKey(VK_ESCAPE);
  EXPECT_EQ(app->MessageLoop(), 0);
  EXPECT_EQ(log, Log{"CanClose"});
  EXPECT_FALSE(IsWindow(Frame()));
}

TEST_F(FrameDialog, CancelThatTheApplicationRefusesLeavesTheWindowOpen) {
  Start(false);
  app->allowClose = false;
  SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(app->PumpWaitingMessages());
  EXPECT_EQ(log, Log{"CanClose"});
  EXPECT_TRUE(IsWindow(Frame()));
  EXPECT_TRUE(IsWindow(Dialog()));
}

TEST_F(FrameDialog, OkOnAClientDialogDoesNothing) {
  Start(false);
  SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(app->PumpWaitingMessages());
  EXPECT_TRUE(IsWindow(Dialog()));
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameDialog, DestroyingTheApplicationTakesFrameAndClientWindowsAlong) {
  Start(false);
  HWND frame = Frame();
  HWND dialog = Dialog();
  app.reset();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(dialog));
}

class TIconFrame : public TFrameWindow {
 public:
  TIconFrame() : TFrameWindow(nullptr, "Icons") {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_SETICON) sent.push_back({wParam, lParam});
    return TFrameWindow::WindowProc(msg, wParam, lParam);
  }
  std::vector<std::pair<WPARAM, LPARAM>> sent;
};

TEST_F(FrameDialog, IconsSetBeforeCreationAreSentOnceTheWindowExists) {
  TIconFrame frame;
  frame.SetIcon(module, kIcon);
  frame.SetIconSm(module, kIcon);
  EXPECT_TRUE(frame.sent.empty());
  frame.Create();
  LPARAM icon = reinterpret_cast<LPARAM>(LoadIconA(module->GetInstance(), MAKEINTRESOURCEA(kIcon)));
  ASSERT_NE(icon, 0);
  using Sent = std::vector<std::pair<WPARAM, LPARAM>>;
  EXPECT_EQ(frame.sent, (Sent{{ICON_BIG, icon}, {ICON_SMALL, icon}}));
}

TEST_F(FrameDialog, TheIconResourceHoldsItsThreeImages) {
  size_t size = 0;
  const void* data = module->ResourceData(kIcon, RT_GROUP_ICON, &size);
  ASSERT_NE(data, nullptr);
  auto formats = [](const std::vector<win32::IconImage>& images) {
    std::vector<std::string> out;
    for (const auto& i : images)
      out.push_back(std::to_string(i.width) + "x" + std::to_string(i.height) + "x" +
                    std::to_string(i.bitCount));
    return out;
  };
  const std::vector<std::string> expected = {"32x32x4", "32x32x1", "16x16x4"};
  EXPECT_EQ(formats(win32::ParseIcoImages(data, size)), expected);
  const std::vector<win32::IconImage>* loaded = win32::IconImagesOf(module->LoadIcon(kIcon));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(formats(*loaded), expected);
}

TEST_F(FrameDialog, AMissingTemplateIsAnException) {
  TDialog dialog(nullptr, 999);
  EXPECT_THROW(dialog.Create(), TXOwl);
}

TEST_F(FrameDialog, AModelessDialogOnItsOwnKeepsItsCaptionAndEndsOnCancel) {
  TDialog dialog(nullptr, kDialog);
  dialog.Create();
  HWND hwnd = dialog.GetHandle();
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION));
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(dialog.GetHandle(), nullptr);
}
}  // namespace
}  // namespace owltest
