// What the parts of the window core share with one another; nothing here is public.
#pragma once

#include <memory>
#include <vector>

#include "win32/driver.h"
#include "win32/rect.h"
#include "window.h"

namespace win32::core {

// The state a Win32 desktop keeps per thread: focus, activation, capture, the quit request.
struct UiState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND caretOwner = nullptr;
  bool shift = false;  // modifiers of the key message last taken from the queue
  bool ctrl = false;
  bool alt = false;
  RECT desktopDirty{};
  bool quit = false;
  int quitCode = 0;
  DWORD messageTime = 0;
  int closeRequestsHandled = 0;
  bool closePending = false;       // a close request waits for the modal loops to unwind
  HWND mainWindow = nullptr;       // the first unowned top-level window (close_request.cpp)
  std::vector<HWND> modalDialogs;  // the running modal loops' dialogs, innermost last
  bool postedTop = false;          // the running procedure was called for a dispatched message
};
UiState& Ui();

// ---- Classes ----
std::shared_ptr<const WindowClass> FindClass(LPCSTR name);
std::shared_ptr<WindowClass> DesktopClass();
extern const char kDialogClassName[];

// ---- Relations ----
HWND& DesktopHandle();                     // null until the desktop window is made
bool IsDesktop(HWND hwnd);                 // without making the desktop
HWND RootOf(HWND hwnd);                    // GetAncestor's GA_ROOT, without making the desktop
void NotifyParent(HWND hwnd, UINT event);  // WM_PARENTNOTIFY

// ---- Geometry ----
POINT ClientOrigin(const Window& w);  // screen position of the client area's top left
RECT ScreenWindowRect(const Window& w);
RECT ScreenClientRect(const Window& w);
// The part of the window (or its client area) that ancestors leave visible, in screen pixels.
RECT VisibleArea(const Window& w, bool clientOnly);
bool IsShown(const Window& w);  // visible, with all its ancestors
RECT FrameInsets(DWORD style, DWORD exStyle);
bool HasFrame(DWORD style, DWORD exStyle);
int MulDivRound(int value, int numerator, int denominator);

// ---- Positioning ----
bool SetPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// A window's rectangle with its position in -32768..32767 and its size in 0..32767, as Windows
// keeps them; so no sum of window coordinates overflows.
RECT PlacedRect(int x, int y, int cx, int cy);

// ---- Minimised windows (iconic.cpp) ----
// A minimised top-level window is its title on the desktop's bottom row, beside the others, with
// no client area; it takes no keys until it is restored.
void Minimize(HWND hwnd);
void Restore(HWND hwnd);
void ArrangeIcons();  // after the screen changed size: back onto the bottom row

// ---- Default placement (default_place.cpp) ----
// Gives each shown top-level window made at CW_USEDEFAULT its driver's default place, once its
// size is known: before it is first painted, and again after the screen changed size.
void PlaceDefaultWindows();
void ForgetDefaultPlaces();  // the screen changed size

// ---- Painting ----
const std::vector<HWND>& PaintOrder();
HDC NewDc(Canvas* screen, POINT origin, const RECT& clip, HWND hwnd);
void FreeDc(HDC dc);
PaintTarget TargetOf(HWND hwnd);   // what Canvas::BeginWindow is told of a window
class ClipCanvas* FindDc(HDC dc);  // the canvas behind a device context, or null
void InvalidateWhole(HWND hwnd);   // client and frame, with everything drawn over it
void Expose(const RECT& screen);   // something left this area of the screen
void PaintFrom(HWND first);        // the windows from `first` on in paint order (all for null)
Canvas& WindowCanvas(HWND hwnd);   // for the non-client painter: window coordinates
void ReleaseWindowCanvas();

// ---- What the driver is told (window_report.cpp, focus_facts.cpp) ----
// Tells the driver what changed about the top-level windows (and, with `focus`, the focus's key
// facts) since it was last told: the windows before painting, both again before Flush.
void ReportToDriver(bool focus);
FocusFacts CurrentFocusFacts();
// Counts the drivers set so far: a new one has been told nothing yet.
unsigned DriverGeneration();
// Routes the input the driver handed over (mouse, closes, resizes, moves), in order.
void RouteDriverInput();

// ---- Focus and activation ----
HWND Activate(HWND hwnd, bool moveFocus);  // a top-level window, or null; returns the one before
HWND ChangeFocus(HWND hwnd);               // returns the window that had the focus
void ActivateOther(HWND leaving);
void FocusLeaving(HWND hwnd);  // hwnd (or a descendant) is being hidden, disabled or destroyed

// ---- Non-client area ----
void PaintFrame(HWND hwnd);
LRESULT FrameHitTest(HWND hwnd, POINT screen);

// ---- Dialogs ----
DialogState* DialogOf(HWND hwnd);
HWND CreateDialogFromTemplate(HINSTANCE instance, const struct ::DialogTemplate* t, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal);
INT_PTR RunModal(HWND dialog, HWND owner);
void DialogFocus(HWND control);  // focus moved by the keyboard: select an edit's text
void RecordDialogFocus(HWND control);

// ---- Messages ----
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove);
void DrainWakePipe();
void WakeLoop();      // async-signal-safe
int CloseRequests();  // close requests made by signals so far

// ---- Close requests from outside (close_request.cpp) ----
// The window a request from outside closes: the main window, shown or not (main_window.cpp).
HWND MainWindow();
// Serves a waiting close request: ends every modal loop first, then closes the main window.
void ServeCloseRequests();
void PostKey(HWND target, UINT message, WPARAM vk, LPARAM lParam, bool shift, bool ctrl, bool alt,
             bool front);
// Keyboard input from a driver, whose window BindKey chooses when the message is taken.
void PostInputKey(UINT message, WPARAM vk, LPARAM lParam, bool shift, bool ctrl, bool alt);
// Gives a key message taken now its window (the focus, else the active window); false when
// nothing takes it.
bool BindKey(MSG& msg);

}  // namespace win32::core
