// The one message queue of the one user-interface thread: posted messages wait here, in order,
// until the message loop takes them.
#include <deque>
#include <memory>
#include <string>

#include "core.h"
#include "win32/mmsystem.h"

namespace win32::core {
namespace {

constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);  // GetKeyState's high bit

struct Posted {
  MSG msg;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool toFocus = false;                     // keyboard input: its window is chosen when it is taken
  std::shared_ptr<const std::string> text;  // a paste from outside: what lParam points to
};

// The text of the paste taken last: it lives until the next one is taken, long enough for the
// message that points to it to be dispatched.
std::shared_ptr<const std::string>& TakenText() {
  static std::shared_ptr<const std::string> taken;
  return taken;
}

std::deque<Posted>& Queue() {
  static std::deque<Posted> queue;
  return queue;
}

bool Belongs(HWND target, HWND filter) {
  return !filter || target == filter || IsChild(filter, target);
}

bool Wanted(const MSG& m, HWND filter, UINT min, UINT max) {
  if (filter && !Belongs(m.hwnd, filter)) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

void Push(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool front, bool shift = false,
          bool ctrl = false, bool alt = false, bool toFocus = false) {
  Posted p{MSG{hwnd, message, wParam, lParam, timeGetTime(), {0, 0}}, shift, ctrl, alt, toFocus};
  if (front) {
    Queue().push_front(p);
  } else {
    Queue().push_back(p);
  }
}

// The character a key gives, for TranslateMessage: a typed character travels in the scan-code
// byte of lParam; the few keys that produce a control character are mapped here.
int CharacterOf(WPARAM vk, LPARAM lParam, bool ctrl, bool alt) {
  int typed = static_cast<int>((lParam >> 16) & 0xff);
  if (typed) return typed;
  // Ctrl with a letter is the control character of that letter (Ctrl+C is 0x03), as a keyboard
  // layout gives it; the edit control takes its clipboard keys so.
  if (ctrl && !alt && vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A' + 1);
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1b;
    case VK_BACK: return '\b';
    case VK_SPACE: return ' ';
    default: return 0;
  }
}

}  // namespace

// Takes the first wanted message; WM_QUIT only once no other posted message waits, as on Windows.
// Keyboard input goes to the window that has the focus now, as the message is taken: a Tab taken
// before it may have moved the focus since the key was typed.
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  auto& q = Queue();
  for (auto it = q.begin(); it != q.end();) {
    MSG m = it->msg;
    if (it->toFocus && !BindKey(m)) {
      it = remove ? q.erase(it) : it + 1;  // nobody to take it
      continue;
    }
    if (!Wanted(m, filter, min, max)) {
      ++it;
      continue;
    }
    if (it->text) {
      TakenText() = it->text;
      m.lParam = reinterpret_cast<LPARAM>(it->text->c_str());
    }
    *out = m;
    UiState& ui = Ui();
    ui.messageTime = it->msg.time;
    if (it->msg.message >= WM_KEYDOWN && it->msg.message <= WM_SYSCHAR) {
      ui.shift = it->shift;
      ui.ctrl = it->ctrl;
      ui.alt = it->alt;
    }
    if (remove) q.erase(it);
    return true;
  }
  UiState& ui = Ui();
  if (ui.quit && (min == 0 || (WM_QUIT >= min && WM_QUIT <= max))) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(ui.quitCode), 0, timeGetTime(), {0, 0}};
    if (remove) ui.quit = false;
    return true;
  }
  return false;
}

void PostKey(HWND target, UINT message, WPARAM vk, LPARAM lParam, bool shift, bool ctrl, bool alt,
             bool front) {
  Push(target, message, vk, lParam, front, shift, ctrl, alt);
}

void PostInputKey(UINT message, WPARAM vk, LPARAM lParam, bool shift, bool ctrl, bool alt) {
  Push(nullptr, message, vk, lParam, false, shift, ctrl, alt, true);
}

void PostInputPaste(std::string_view text) {
  Push(nullptr, kInputPasteMessage, 0, 0, false, false, false, false, true);
  Queue().back().text = std::make_shared<const std::string>(text);
}

}  // namespace win32::core

using namespace win32;
using namespace win32::core;

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Lookup(hwnd)) return FALSE;
  Push(hwnd, msg, wParam, lParam, false);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  UiState& ui = Ui();
  int ch = CharacterOf(msg->wParam, msg->lParam, ui.ctrl, ui.alt);
  if (!ch) return FALSE;
  // Posted messages come before the input still queued (the key's WM_KEYUP), as on Windows.
  PostKey(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
          static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam, ui.shift, ui.ctrl,
          ui.alt, true);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Ui().quit = true;
  Ui().quitCode = exitCode;
}

DWORD GetMessageTime() { return Ui().messageTime; }

SHORT GetKeyState(int virtualKey) {
  UiState& ui = Ui();
  bool down = (virtualKey == VK_SHIFT && ui.shift) || (virtualKey == VK_CONTROL && ui.ctrl) ||
              (virtualKey == VK_MENU && ui.alt);
  return down ? kKeyDown : 0;
}
