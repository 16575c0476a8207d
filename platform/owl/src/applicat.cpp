#include "owl/applicat.h"

HINSTANCE TApplication::InitHInstance = nullptr;
HINSTANCE TApplication::InitHPrevInstance = nullptr;
int TApplication::InitCmdShow = SW_SHOWNORMAL;

std::string& TApplication::GetInitCmdLine() {
  static std::string cmdLine;
  return cmdLine;
}

TApplication::TApplication(const char* name, TModule*& module, TAppDictionary*)
    : TModule(name, InitHInstance),
      nCmdShow(InitCmdShow),
      hPrevInstance(InitHPrevInstance),
      cmdLine_(GetInitCmdLine()) {
  if (!module) {
    module = this;
    moduleRef_ = &module;
  }
}

TApplication::~TApplication() {
  mainWindow_.reset();
  if (moduleRef_ && *moduleRef_ == this) *moduleRef_ = nullptr;
}

int TApplication::Run() {
  if (!hPrevInstance) InitApplication();
  InitInstance();
  int status = MessageLoop();
  return TermInstance(status);
}

void TApplication::InitInstance() {
  InitMainWindow();
  if (!mainWindow_) throw TXOwl("the application has no main window");
  mainWindow_->SetFlag(wfMainWindow);
  mainWindow_->Create();
  mainWindow_->ShowWindow(nCmdShow);
  // Painted now, not when the message loop first idles: what the program does next (the shell
  // writes the registry, which may wait for another process) happens with the window on screen.
  mainWindow_->UpdateWindow();
}

void TApplication::InitMainWindow() { SetMainWindow(new TFrameWindow(nullptr, GetName())); }

bool TApplication::CanClose() { return !mainWindow_ || mainWindow_->CanClose(); }

bool TApplication::ProcessAppMsg(MSG& msg) {
  for (HWND hwnd = msg.hwnd; hwnd && IsWindow(hwnd); hwnd = GetParent(hwnd)) {
    TWindow* window = TWindow::FromHandle(hwnd);
    if (window && window->PreProcessMsg(msg)) return true;
  }
  return false;
}

TFrameWindow* TApplication::SetMainWindow(TFrameWindow* window) {
  TFrameWindow* previous = mainWindow_.release();
  if (previous) {
    previous->ClearFlag(wfMainWindow);
    previous->SetApplication(nullptr);
  }
  mainWindow_.reset(window);
  if (window) {
    window->SetApplication(this);
    // Flagged here, not only in InitInstance: a main window set later closes the program too.
    if (window->GetHandle()) window->SetFlag(wfMainWindow);
  }
  return previous;
}

int TApplication::MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  return MessageBoxA(owner, text, caption ? caption : GetName(), type);
}
