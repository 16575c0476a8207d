// The message loop of the program's one thread.
#pragma once

#include <windows.h>

class TMsgThread {
 public:
  virtual ~TMsgThread() = default;

  // Runs GetMessageA until WM_QUIT and returns its wParam. Each message is first offered to
  // ProcessMsg; what that does not take is translated and dispatched.
  virtual int MessageLoop();
  // Handles what is queued now without waiting. False once WM_QUIT came (its code is then in
  // MessageLoopResult).
  bool PumpWaitingMessages();
  // Pre-translation: true when the message was handled (a dialog's keyboard interface, say).
  virtual bool ProcessMsg(MSG& msg);

 protected:
  int MessageLoopResult = 0;

 private:
  void Deliver(MSG& msg);
};
