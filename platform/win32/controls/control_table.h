// Each standard control keeps its own state beside the window table, keyed by its handle, the way
// Windows keeps it in the class's window extra bytes. The state is born with WM_NCCREATE and dies
// with WM_NCDESTROY, so a handle the core has retired never finds a state here.
#pragma once

#include <memory>
#include <unordered_map>

#include "win32/winuser.h"

namespace win32::controls {

template <class State>
class ControlTable {
 public:
  // A run of messages mostly goes to one control (a log filled line by line): the last one found
  // is asked first.
  State* Find(HWND hwnd) {
    if (hwnd == lastHwnd_) return last_;
    auto it = states_.find(hwnd);
    State* state = it == states_.end() ? nullptr : it->second.get();
    if (state) lastHwnd_ = hwnd, last_ = state;
    return state;
  }
  State& Add(HWND hwnd) {
    auto& slot = states_[hwnd];
    if (!slot) slot = std::make_unique<State>();
    return *slot;
  }
  void Remove(HWND hwnd) {
    if (hwnd == lastHwnd_) lastHwnd_ = nullptr, last_ = nullptr;
    states_.erase(hwnd);
  }

 private:
  std::unordered_map<HWND, std::unique_ptr<State>> states_;
  HWND lastHwnd_ = nullptr;
  State* last_ = nullptr;
};

// The common shape of a control's window procedure: the state is created before the control sees
// its first message and removed after its last; State::Handle does the rest.
// Each kind of control keeps its states in a table of its own.
template <class State>
LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static ControlTable<State> table;
  if (msg == WM_NCCREATE) {
    table.Add(hwnd).Create(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  State* state = table.Find(hwnd);
  if (!state) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    table.Remove(hwnd);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  return state->Handle(hwnd, msg, wParam, lParam);
}

}  // namespace win32::controls
