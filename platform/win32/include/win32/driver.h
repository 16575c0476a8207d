// What a display driver gives the window core: a canvas to paint on, metrics, input, and the
// presentation of message boxes. Every hook has a safe default, so the null driver is this class
// itself; the headless driver adds a character grid and test hooks, the terminal driver ncurses.
//
// Device units are pixels on every driver. A character-cell driver shows a virtual pixel grid in
// which each cell is CellSize() pixels, and maps rectangles to cells.
#pragma once

#include <string_view>

#include "win32/types.h"

namespace win32 {

// What a piece of drawing is, so a driver can choose its colours.
enum class Tone : unsigned char {
  Desktop,
  Window,         // dialog and window background, static text
  Disabled,
  Field,          // the inside of an edit field or a list
  Selection,      // a selected list row, selected edit text
  Button,
  ButtonPressed,  // a push button held down, or a push-like button that is checked
  ButtonDefault,  // the default push button
  Caption,        // the title bar of the active window
  CaptionInactive,
  Frame,          // window borders, group boxes
  Stop,           // the stop mark of a message box
};

enum class FrameStyle : unsigned char { Single, Double, Thick };

// Painting primitives, in device pixels. Text advances one cell per character; what falls outside
// the canvas (or its clip) is dropped.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Fill(const RECT& rect, Tone tone) = 0;
  virtual void Text(int x, int y, std::string_view text, Tone tone) = 0;
  virtual void Frame(const RECT& rect, FrameStyle style, Tone tone) = 0;
  virtual void Edge(const RECT& rect, bool sunken) = 0;  // a 3D edge: raised button, sunken field
  virtual void FocusMark(const RECT& rect) = 0;          // the dotted focus rectangle
  virtual void Caret(int x, int y) = 0;                  // where the edit caret is; one per paint
  // No caret is shown until the next Caret call.
  virtual void HideCaret() {}
  // Drawing is confined to `clip` (device pixels) until ResetClip; the core sets it per window.
  virtual void SetClip(const RECT& clip) { (void)clip; }
  virtual void ResetClip() {}
  // The window whose painting follows, until the next call (null: the desktop). A driver that
  // shows each top-level window on a surface of its own draws on the surface of its root.
  virtual void BeginWindow(HWND window) { (void)window; }
};

class Driver {
 public:
  virtual ~Driver() = default;

  // Pixels per character cell; the width of one character of text and the height of a text line.
  virtual SIZE CellSize() const { return {8, 16}; }
  // The dialog base units: a dialog unit is base.cx / 4 pixels across and base.cy / 8 down.
  virtual SIZE DialogBaseUnits() const { return {10, 16}; }
  // The screen, in pixels.
  virtual SIZE ScreenSize() const { return {640, 384}; }
  // The frame around a framed top-level window of this style, on each side: by default one cell,
  // which the core draws; where a window manager draws the frames, the extents it reports.
  virtual RECT FrameInsets(DWORD style, DWORD exStyle) const;

  // Where the core paints the windows, or null when nothing is drawn. The core paints what was
  // invalidated whenever its queue runs empty, then calls Flush.
  virtual Canvas* Screen() { return nullptr; }
  virtual void Flush() {}

  // Waits for input at most timeoutMs (-1: no limit), handing each event to the Input* calls below;
  // returns false when nothing came. Must also return when WakeFd() becomes readable. The default
  // waits on WakeFd() alone.
  virtual bool WaitForInput(int timeoutMs);

  // A driver that answers message boxes itself (the headless one records and answers them) returns
  // true and the button in *result; otherwise the core shows the box as a modal window.
  virtual bool AnswerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* result) {
    (void)owner, (void)text, (void)caption, (void)type, (void)result;
    return false;
  }

  // The program is ending: give the display back (restore the terminal).
  virtual void Shutdown() {}
  // The same from a signal handler, about to end the process: async-signal-safe calls only.
  virtual void EmergencyRestore() {}
};

// The driver in use. The core owns none; SetDriver(nullptr) puts the null driver back.
void SetDriver(Driver* driver);
Driver& CurrentDriver();

// The canvas of a paint begun with BeginPaint: client coordinates, clipped to the window.
Canvas& CanvasOf(HDC dc);

// ---- Input, from drivers (and tests) into the message queue -----------------------------------
// A key that is not a character: VK_TAB, VK_RETURN, VK_ESCAPE, arrows, VK_HOME, VK_DELETE, ... .
// Posts WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN with alt) to the focus window, or the active window.
void InputKey(UINT vk, bool shift = false, bool ctrl = false, bool alt = false);
// A typed character: WM_KEYDOWN, which TranslateMessage turns into WM_CHAR, then WM_KEYUP.
void InputChar(char ch);
// A mouse event at a screen point: WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE or
// WM_MOUSEWHEEL (wheelDelta: +120 away from the user). Client hits become client messages;
// a click on a frame's close box closes that window.
void InputMouse(UINT message, POINT screen, int wheelDelta = 0);
// The user asks the active top-level window to close (Alt+F4): WM_SYSCOMMAND SC_CLOSE.
void InputClose();
// The screen changed size (pixels): everything is repainted.
void InputResize(SIZE screen);

// ---- Waking the loop from a signal handler ----------------------------------------------------
// A descriptor that becomes readable when the loop should wake; drivers poll it with their input.
int WakeFd();
// Async-signal-safe: asks the message loop to close the active top-level window, as its close box
// does. Returns the number of such requests made so far (a caller may end the process on a second).
int RequestCloseFromSignal();

// ---- For tests ---------------------------------------------------------------------------------
// True while a window procedure runs for a message that came through the queue (DispatchMessageA)
// rather than SendMessageA; message-sequence recorders use it.
bool InPostedMessage();

}  // namespace win32
