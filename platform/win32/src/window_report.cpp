// What the core tells the driver about its top-level windows and the focus: each window's state
// compared with what the driver was last told, and only what changed said again, owners first.
#include <algorithm>
#include <vector>

#include "core.h"
#include "win32/icon.h"

namespace win32::core {
namespace {

struct Told {
  HWND hwnd;
  TopWindowState state;
};

struct Reports {
  unsigned driver = 0;  // the DriverGeneration the reports went to
  std::vector<Told> windows;
  FocusFacts focus;
  bool focusTold = false;
};

Reports& Last() {
  static Reports reports;
  return reports;
}

RECT ClientOnScreen(HWND hwnd, const Window& w) {
  if (w.style & WS_MINIMIZE) {
    RECT in = CurrentDriver().FrameInsets(w.style & ~WS_MINIMIZE, w.exStyle);
    return {w.normal.left + in.left, w.normal.top + in.top, w.normal.right - in.right,
            w.normal.bottom - in.bottom};
  }
  RECT r{};
  GetClientRect(hwnd, &r);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  return {o.x, o.y, o.x + r.right, o.y + r.bottom};
}

TopWindowState StateOf(HWND hwnd, const Window& w) {
  TopWindowState s;
  s.title = w.text;
  s.style = w.style;
  s.exStyle = w.exStyle;
  if (w.owner) {
    s.owner = GetAncestor(w.owner, GA_ROOT);
    s.ownerEnabled = IsWindowEnabled(w.owner) != FALSE;
  }
  s.enabled = !(w.style & WS_DISABLED);
  s.shown = w.style & WS_VISIBLE;
  s.iconic = w.style & WS_MINIMIZE;
  s.active = GetActiveWindow() == hwnd;
  s.window = w.rect;
  s.normal = s.iconic ? w.normal : w.rect;
  s.client = ClientOnScreen(hwnd, w);
  s.icon = w.icons[ICON_BIG];  // what WM_GETICON answers, asked without a message
  IconFile file = IconFileOf(s.icon);
  s.iconBytes = file.bytes;
  s.iconSize = file.size;
  return s;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Same(const TopWindowState& a, const TopWindowState& b) {
  return a.title == b.title && a.style == b.style && a.exStyle == b.exStyle && a.owner == b.owner &&
         a.ownerEnabled == b.ownerEnabled && a.enabled == b.enabled && a.shown == b.shown &&
         a.iconic == b.iconic && a.active == b.active && Same(a.window, b.window) &&
         Same(a.normal, b.normal) && Same(a.client, b.client) && a.icon == b.icon &&
         a.iconBytes == b.iconBytes && a.iconSize == b.iconSize;
}

// Owners before the windows they own, otherwise in z-order.
std::vector<HWND> OwnersFirst() {
  std::vector<HWND> tops = TopLevels();
  std::stable_partition(tops.begin(), tops.end(), [](HWND h) {
    Window* w = Peek(h);
    return w && !w->owner;
  });
  return tops;
}

void ReportGone(Reports& last, const std::vector<HWND>& alive) {
  auto gone = [&](const Told& t) {
    return std::find(alive.begin(), alive.end(), t.hwnd) == alive.end();
  };
  for (const Told& t : last.windows)
    if (gone(t)) CurrentDriver().WindowDestroyed(t.hwnd);
  last.windows.erase(std::remove_if(last.windows.begin(), last.windows.end(), gone),
                     last.windows.end());
}

void ReportWindow(Reports& last, HWND hwnd) {
  Window* w = Peek(hwnd);
  if (!w || w->destroying) return;
  TopWindowState state = StateOf(hwnd, *w);
  auto it = std::find_if(last.windows.begin(), last.windows.end(),
                         [hwnd](const Told& t) { return t.hwnd == hwnd; });
  if (it != last.windows.end() && Same(it->state, state)) return;
  if (it == last.windows.end()) last.windows.push_back({hwnd, state});
  else it->state = state;
  CurrentDriver().WindowChanged(hwnd, state);
}

}  // namespace

void ReportToDriver(bool focus) {
  Reports& last = Last();
  Driver& driver = CurrentDriver();
  if (last.driver != DriverGeneration()) last = Reports{DriverGeneration()};
  std::vector<HWND> tops = OwnersFirst();
  ReportGone(last, tops);
  for (HWND hwnd : tops) ReportWindow(last, hwnd);
  if (!focus || !CurrentMetrics().keyHints) return;
  FocusFacts facts = CurrentFocusFacts();
  if (!last.focusTold || !(facts == last.focus)) {
    last.focus = facts;
    last.focusTold = true;
    driver.FocusChanged(facts);
  }
}

}  // namespace win32::core
