// Creating and destroying windows, in the order of messages Windows documents.
#include <algorithm>

#include "core.h"

namespace win32::core {
namespace {

SIZE DefaultSize() {
  SIZE screen = CurrentDriver().ScreenSize();
  return {screen.cx * 3 / 4, screen.cy * 3 / 4};
}

RECT InitialRect(DWORD style, int x, int y, int cx, int cy) {
  bool child = style & WS_CHILD;
  if (x == CW_USEDEFAULT) x = y = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (cx == CW_USEDEFAULT) {
    SIZE def = child ? SIZE{0, 0} : DefaultSize();
    cx = def.cx;
    cy = def.cy;
  }
  if (cy == CW_USEDEFAULT) cy = 0;
  return PlacedRect(x, y, cx, cy);
}

void Link(Window& w) {
  if (Window* parent = Peek(w.parent)) {
    parent->children.push_back(w.handle);  // children go to the bottom: z-order is creation order
  } else {
    TopLevels().insert(TopLevels().begin(), w.handle);
  }
}

void Unlink(const Window& w) {
  std::vector<HWND>* siblings = SiblingsOf(w);
  if (!siblings) return;
  siblings->erase(std::remove(siblings->begin(), siblings->end(), w.handle), siblings->end());
}

void SendSizeAndMove(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  RECT client = ScreenClientRect(*w);
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(client.right - client.left, client.bottom - client.top));
  if (!(w = Peek(hwnd))) return;
  SendMessageA(hwnd, WM_MOVE, 0,
               MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top));
}

void NotifyParent(HWND hwnd, UINT event) {
  Window* w = Peek(hwnd);
  if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
  SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
               reinterpret_cast<LPARAM>(hwnd));
}

// WM_NCDESTROY goes to the children before their parent; then the handles die.
void Free(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) Free(c);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  if (!(w = Peek(hwnd))) return;
  UiState& ui = Ui();
  if (ui.focus == hwnd) ui.focus = nullptr;
  if (ui.active == hwnd) ui.active = nullptr;
  if (ui.capture == hwnd) ui.capture = nullptr;
  if (ui.caretOwner == hwnd) ui.caretOwner = nullptr;
  Unlink(*w);
  RemoveWindow(hwnd);
}

// WM_DESTROY goes to the parent before its children.
void SendDestroy(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w) return;
  w->destroying = true;
  if (Ui().active == hwnd) ActivateOther(hwnd);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  if (!(w = Peek(hwnd))) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendDestroy(c);
}

void DestroyOwned(HWND owner) {
  std::vector<HWND> tops = TopLevels();
  for (HWND top : tops) {
    Window* w = Peek(top);
    if (w && w->owner == owner && !w->destroying) DestroyWindow(top);
  }
}

HWND CreateFailed(HWND hwnd) {
  Window* w = Peek(hwnd);
  if (w) {
    Unlink(*w);
    RemoveWindow(hwnd);
  }
  return nullptr;
}

}  // namespace
}  // namespace win32::core

using namespace win32;
using namespace win32::core;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  auto cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (parent && !Lookup(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // An overlapped window always has a caption, as on Windows.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;

  auto window = std::make_unique<Window>();
  window->cls = cls;
  window->proc = cls->proc;
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->instance = instance;
  window->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
  window->rect = InitialRect(style, x, y, width, height);
  if (style & WS_CHILD) {
    window->parent = parent;
    window->id = reinterpret_cast<LONG_PTR>(menuOrId);
  } else if (parent) {
    window->owner = GetAncestor(parent, GA_ROOT);
  }
  HWND hwnd = AddWindow(std::move(window));
  if (!hwnd) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Link(*Peek(hwnd));

  CREATESTRUCTA cs{param,
                   instance,
                   menuOrId,
                   parent,
                   height,
                   width,
                   y,
                   x,
                   static_cast<LONG>(style),
                   windowName,
                   className,
                   exStyle};
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Peek(hwnd)) SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    return CreateFailed(hwnd);
  }
  Window* w = Peek(hwnd);
  if (!w) return nullptr;
  RECT client = w->rect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  if (!(w = Peek(hwnd))) return nullptr;
  w->insets = {client.left - w->rect.left, client.top - w->rect.top, w->rect.right - client.right,
               w->rect.bottom - client.bottom};
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  SendSizeAndMove(hwnd);
  NotifyParent(hwnd, WM_CREATE);
  if (!Peek(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return Peek(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  bool child = w->style & WS_CHILD;
  if (child) NotifyParent(hwnd, WM_DESTROY);
  if (!(w = Peek(hwnd)) || w->destroying) return TRUE;
  if (w->style & WS_VISIBLE) {
    if (child) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetPosition(hwnd, nullptr, 0, 0, 0, 0,
                  SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
  }
  if (!(w = Peek(hwnd)) || w->destroying) return TRUE;
  if (!child) DestroyOwned(hwnd);
  if (!Peek(hwnd)) return TRUE;
  FocusLeaving(hwnd);
  SendDestroy(hwnd);
  Free(hwnd);
  return TRUE;
}
