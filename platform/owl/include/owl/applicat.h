// The application: the program's module, its message loop and its main window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "owl/eventhan.h"
#include "owl/except.h"
#include "owl/framewin.h"
#include "owl/module.h"
#include "owl/msgthred.h"
#include "owl/winmain.h"

// Accepted by the constructor for its callers' sake; one application per process needs none.
class TAppDictionary;

class TApplication : public TModule, public TMsgThread, public TEventHandler {
 public:
  // The start parameters WinMain records before the application is built.
  static HINSTANCE InitHInstance;
  static HINSTANCE InitHPrevInstance;
  static int InitCmdShow;
  static std::string& GetInitCmdLine();

  // The module is InitHInstance's. When the module reference is null the application becomes the
  // program's module (until it is destroyed).
  TApplication(const char* name, TModule*& module, TAppDictionary* dict = nullptr);
  ~TApplication() override;

  // InitApplication (when there is no previous instance), InitInstance, MessageLoop, then
  // TermInstance; returns the exit status, WM_QUIT's code unless TermInstance changes it.
  virtual int Run();
  virtual void InitApplication() {}
  // InitMainWindow, then creates the main window and shows it with nCmdShow. Throws TXOwl when
  // InitMainWindow set none.
  virtual void InitInstance();
  // The default main window: a frame titled with the application's name.
  virtual void InitMainWindow();
  virtual int TermInstance(int status) { return status; }
  // The main window's CanClose (true without one).
  virtual bool CanClose();
  bool ProcessMsg(MSG& msg) override { return ProcessAppMsg(msg); }
  // Offers the message to PreProcessMsg of its window and that window's parents (so a dialog gets
  // its keyboard interface).
  virtual bool ProcessAppMsg(MSG& msg);

  // The application owns the main window from here on; returns the previous one, now the caller's.
  TFrameWindow* SetMainWindow(TFrameWindow* window);
  TFrameWindow* GetMainWindow() const { return mainWindow_.get(); }

  // A null caption gives the application's name.
  int MessageBox(HWND owner, const char* text, const char* caption = nullptr, UINT type = MB_OK);

  // The command line WinMain recorded: the arguments after the program's name.
  const char* GetCmdLine() const { return cmdLine_.c_str(); }

  int nCmdShow;
  HINSTANCE hPrevInstance;

 private:
  std::unique_ptr<TFrameWindow> mainWindow_;
  std::string cmdLine_;
  TModule** moduleRef_ = nullptr;  // set when the application made itself the module
};
