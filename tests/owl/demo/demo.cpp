// A program built from the class library alone: a frame whose client is a dialog, a button bound to
// a handler through a response table. At start it prints the command-line tokens it was given.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <owl/applicat.h>
#include <owl/cmdline.h>
#include <owl/decframe.h>
#include <owl/dialog.h>

namespace {
const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DialogItemTemplate kItems[] = {
    {kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 100, 8, 50, 14, 101, "Button", "Go"},
    {kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 100, 28, 50, 14, IDCANCEL, "Button", "Close"},
    {kChild | SS_LEFT, 0, 4, 8, 90, 12, 102, "Static", "waiting"},
};
const DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                0,
                                6,
                                15,
                                160,
                                50,
                                nullptr,
                                nullptr,
                                "Dialog Client",
                                8,
                                "MS Sans Serif",
                                kItems,
                                sizeof kItems / sizeof kItems[0]};
const ResourceEntry kEntries[] = {
    {RT_DIALOG, MAKEINTRESOURCEA(2000), &kDialog, sizeof kDialog},
};
}  // namespace

const ResourceTable ProgramResources = {kEntries, sizeof kEntries / sizeof kEntries[0]};

class TDemoClient : public TDialog {
 public:
  TDemoClient() : TDialog(nullptr, 2000) {}
  void CmGo() { SetDlgItemTextA(GetHandle(), 102, "went"); }
  DECLARE_RESPONSE_TABLE(TDemoClient);
};
DEFINE_RESPONSE_TABLE1(TDemoClient, TDialog)
  EV_COMMAND(101, CmGo),
END_RESPONSE_TABLE;

class TDemoApp : public TApplication {
 public:
  TDemoApp() : TApplication("Demo", ::Module) {}
  void InitMainWindow() override {
    auto* frame = new TDecoratedFrame(nullptr, GetName(), new TDemoClient, false);
    frame->SetFlag(wfShrinkToClient);
    SetMainWindow(frame);
  }
  // With DEMO_REFUSE_CLOSE set the window will not close, so a test can see a second signal end it.
  bool CanClose() override {
    if (!std::getenv("DEMO_REFUSE_CLOSE")) return TApplication::CanClose();
    std::printf("refused\n");
    std::fflush(stdout);
    return false;
  }
  void InitInstance() override {
    TApplication::InitInstance();
    static const char* const kinds[] = {"start", "name", "option", "value", "done"};
    std::string tokens;
    for (TCmdLine cmd(GetCmdLine()); cmd.NextToken() != TCmdLine::Done;)
      tokens += std::string(kinds[cmd.Kind]) + "[" + std::string(cmd.Token, cmd.TokenLen) + "] ";
    std::printf("show %d tokens %s\n", nCmdShow, tokens.c_str());
    std::fflush(stdout);
  }
};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int cmdShow) {
  try {
    if (!::Module) {
      static TModule module(nullptr, instance);
      ::Module = &module;
    }
    TApplication::InitHInstance = instance;
    TApplication::InitHPrevInstance = prev;
    TApplication::GetInitCmdLine() = cmdLine;
    TApplication::InitCmdShow = cmdShow;
    TDemoApp app;
    return app.Run();
  } catch (xmsg& x) {
    return HandleGlobalException(x, nullptr, nullptr);
  }
}
