#include "owl/msgthred.h"

int TMsgThread::MessageLoop() {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Deliver(msg);
  MessageLoopResult = msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : -1;
  return MessageLoopResult;
}

bool TMsgThread::PumpWaitingMessages() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      MessageLoopResult = static_cast<int>(msg.wParam);
      return false;
    }
    Deliver(msg);
  }
  return true;
}

bool TMsgThread::ProcessMsg(MSG&) { return false; }

void TMsgThread::Deliver(MSG& msg) {
  if (ProcessMsg(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}
