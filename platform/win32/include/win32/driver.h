// What a display driver gives the window core: a canvas to paint on, metrics, input, and the
// presentation of message boxes. Every hook has a safe default, so the null driver is this class
// with one answer changed (CanShowMessageBox); the headless driver adds a character grid and test
// hooks, the terminal driver ncurses.
//
// Device units are pixels on every driver. A character-cell driver shows a virtual pixel grid in
// which each cell is DisplayMetrics::cell pixels, and maps rectangles to cells by the rule in
// win32/cell.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win32/cell.h"
#include "win32/types.h"
#include "win32/winuser.h"

namespace win32 {

// What a piece of drawing is, so a driver can choose its colours.
enum class Tone : unsigned char {
  Desktop,
  Window,  // dialog and window background, static text
  Disabled,
  Field,      // the inside of an edit field or a list
  Selection,  // a selected list row, selected edit text
  Button,
  ButtonPressed,  // a push button held down, or a push-like button that is checked
  ButtonDefault,  // the default push button
  Caption,        // the title bar of the active window
  CaptionInactive,
  Frame,  // window borders, group boxes
  Stop,   // the stop mark of a message box
};

enum class FrameStyle : unsigned char { Single, Double };

// How a push button is drawn (also a check box or radio button with BS_PUSHLIKE).
struct ButtonLook {
  bool pressed = false;    // held down, or a push-like button that is checked
  bool isDefault = false;  // the default push button
  bool checked = false;    // a push-like check box or radio button that is checked
  bool focused = false;    // the focus mark goes round the label
  bool disabled = false;
  UINT align = DT_CENTER;  // where the label sits: DT_LEFT, DT_CENTER or DT_RIGHT
};

enum class MarkKind : unsigned char { Check, Radio };

// How a check box or radio button is drawn: its mark, then its label.
struct MarkLook {
  MarkKind kind = MarkKind::Check;
  UINT check = BST_UNCHECKED;  // BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE
  bool focused = false;
  bool disabled = false;
  UINT align = DT_LEFT;  // where mark and label sit together: DT_LEFT, DT_CENTER or DT_RIGHT
};

// The frame of a top-level window, drawn over its whole window rectangle.
struct FrameLook {
  bool active = false;       // the active window's caption and border
  bool caption = false;      // a title bar (WS_CAPTION)
  bool sysMenu = false;      // the system-menu mark and the close box (WS_SYSMENU)
  bool minimizeBox = false;  // WS_MINIMIZEBOX, shown only with sysMenu
  bool maximizeBox = false;  // WS_MAXIMIZEBOX, shown only with sysMenu
  bool sizeGrip = false;     // a sizing frame (WS_THICKFRAME): the grip in the lower right corner
  bool minimized = false;    // the window is minimised: its rectangle is its title alone
};

// A vertical scroll bar: the view shows items pos .. pos + page - 1 of 0 .. max + page - 1.
struct ScrollLook {
  int pos = 0;
  int max = 0;  // the largest pos; 0 when everything fits
  int page = 1;
  bool operator==(const ScrollLook&) const = default;
};

// Where a scroll bar's parts lie, in its control's client pixels: the bar, its arrows, the track
// between them and the thumb in it (empty when everything fits).
struct ScrollParts {
  RECT bar, up, down, track, thumb;
};

// The text of a single-line edit field as it is in view.
struct EditLook {
  size_t selFrom = 0;  // the selection, in bytes of the shown text; empty when selFrom == selTo
  size_t selTo = 0;
  bool showSelection = false;  // focused, or ES_NOHIDESEL
  bool disabled = false;
};

// One row of a list box.
struct RowLook {
  bool selected = false;
  bool focused = false;  // the focus mark goes round the row
  bool disabled = false;
};

// The window whose painting follows (Canvas::BeginWindow), as the core knows it.
struct PaintTarget {
  HWND window = nullptr;  // null: the desktop
  HWND root = nullptr;    // its top-level window
  RECT client{};          // its client area, screen pixels
  DWORD style = 0;
};

// What the core tells a driver about one of its top-level windows (Driver::WindowChanged).
struct TopWindowState {
  std::string title;  // Windows-1252
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND owner = nullptr;      // the top-level window it belongs to (a message box's)
  bool ownerEnabled = true;  // false while this window holds its owner modal
  bool enabled = true;       // false while a modal window holds it
  bool shown = false;        // WS_VISIBLE
  bool iconic = false;       // minimised
  bool active = false;       // the core's active window
  RECT window{};             // the window rectangle, screen pixels (GetWindowRect's)
  RECT normal{};             // where it is restored to: a minimised window's place, else window
  RECT client{};             // its client area on the screen; a minimised window's when restored
  HICON icon = nullptr;      // its big icon (WM_GETICON); the picture is iconBytes
  const unsigned char* iconBytes = nullptr;  // the icon's ICO file, valid while the icon is
  size_t iconSize = 0;
};

// What the keys do where the focus is now, for a driver that says so (the terminal's bottom line).
struct FocusFacts {
  std::string enter;          // the label of the button Enter presses (its '&' kept); empty: none
  bool enterIsFocus = false;  // the focused push button: Space presses it too
  bool spaceToggles = false;  // a check box or radio button has the focus
  bool inList = false;        // a list box has the focus
  bool hasList = false;       // the focused window holds a visible list box
  bool operator==(const FocusFacts&) const = default;
};

// Painting, in device pixels (the core offsets and clips them per window: a control paints in its
// client coordinates). What falls outside the canvas (or its clip) is dropped.
//
// Every text handed to a canvas (labels, captions, field and list text) is Windows-1252, one
// character a byte, as the windows hold it: a driver reads it through win32/code_page.h.
//
// The first calls are primitives. The semantic calls after them draw a whole piece of a control
// or frame the driver's own way: a cell driver with its characters, a pixel driver with bevels and
// a proportional font. Each has a default made of the primitives, so a new driver starts from a
// plain but complete look.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // ---- Primitives ----
  virtual void Fill(const RECT& rect, Tone tone) = 0;
  // A line of text whose top left is (x, y).
  virtual void Text(int x, int y, std::string_view text, Tone tone) = 0;
  virtual void Frame(const RECT& rect, FrameStyle style, Tone tone) = 0;
  virtual void FocusMark(const RECT& rect) = 0;  // the dotted focus rectangle
  virtual void Caret(int x, int y) = 0;          // where the edit caret is; one per paint
  // No caret is shown until the next Caret call.
  virtual void HideCaret() {}
  // Drawing is confined to `clip` (device pixels) until ResetClip; the core sets it per window.
  virtual void SetClip(const RECT& clip) { (void)clip; }
  virtual void ResetClip() {}
  // The window whose painting follows, until the next call. A driver that shows each top-level
  // window on a surface of its own draws on the surface of its root.
  virtual void BeginWindow(const PaintTarget& target) { (void)target; }

  // ---- Measuring (GetTextExtentPoint32A and DrawTextA use these) ----
  // The size of one line of text as Text draws it. Default: one cell per character (byte).
  virtual SIZE MeasureText(std::string_view text);

  // ---- Controls ----
  // A push button filling `rect` (its client rectangle), its label inside.
  virtual void PushButton(const RECT& rect, std::string_view label, const ButtonLook& look);
  // A check box or radio button filling `rect`: the mark, then the label.
  virtual void MarkButton(const RECT& rect, std::string_view label, const MarkLook& look);
  // A group box: a frame round `rect` with the caption in its top edge. Paints nothing inside.
  virtual void GroupBox(const RECT& rect, std::string_view caption, bool disabled);
  // The background of an edit field or list box (sunken, in the field colour) over `rect`.
  virtual void FieldBackground(const RECT& rect, bool disabled);
  // The visible text of a single-line edit field filling `rect`, with its selection.
  virtual void EditText(const RECT& rect, std::string_view shown, const EditLook& look);
  // Where the caret stands in front of byte `at` of `shown`, as EditText lays the text out: the
  // point to hand to Caret.
  virtual POINT EditCaretAt(const RECT& rect, std::string_view shown, size_t at);
  // One row of a list box; `rect` is the row's rectangle (its height the item height).
  virtual void ListRow(const RECT& rect, std::string_view text, const RowLook& look);
  // A vertical scroll bar filling `rect`: arrows at its ends, a thumb where pos lies in the range.
  virtual void ScrollBar(const RECT& rect, const ScrollLook& look);

  // ---- The frame and the message box ----
  // The frame of a top-level window whose window rectangle is `rect`: border, caption bar with
  // title, system-menu mark, close box (and minimise and maximise boxes), sizing grip. The parts'
  // places are the driver's FrameHitTest's. A minimised window's rectangle is one caption's
  // height: its title, as an icon on the desktop, and nothing else to hit.
  virtual void WindowFrame(const RECT& rect, std::string_view title, const FrameLook& look);
  // The message box's stop icon, its top left at (x, y).
  virtual void StopIcon(int x, int y);
};

// What kind of screen a driver shows: character cells on a virtual pixel grid, or pixels.
enum class DisplayKind : unsigned char { Cells, Pixels };

// How a display lays out, handed to the core once: the core and the controls place everything
// from it and from measured text (GetTextExtentPoint32A), never by asking what the driver is.
struct DisplayMetrics {
  // Cells: rectangles map to the screen's character grid (win32/cell.h), every control's cells
  // on the same grid. Pixels: each control lays out its own pixels, rows of lineHeight.
  DisplayKind kind = DisplayKind::Cells;
  SIZE cell{8, 16};        // pixels per character cell (a pixel display: its average character)
  SIZE baseUnits{10, 16};  // the dialog base units: a dialog unit is cx / 4 across, cy / 8 down
  int lineHeight = 16;     // a line of text, as a list's row
  int fieldEdge = 0;       // the sunken edge round a field or list (WS_BORDER), pixels
  int fieldMargin = 0;     // between that edge and a field's text
  int scrollBarWidth = 0;  // a list's vertical bar (SM_CXVSCROLL); 0: the list's last cell column
  // The system icon (SM_CXICON by SM_CYICON), at which Canvas::StopIcon draws; none on a cell
  // screen, where a message box keeps its layout of cells.
  SIZE icon{0, 0};
  int scale = 1;  // device pixels per pixel of a 96 dots-an-inch screen
  // The driver shows what the keys do where the focus is (Driver::FocusChanged); the core asks
  // the controls (WM_GETDLGCODE, DM_GETDEFID) only for such a driver.
  bool keyHints = false;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // How this display lays out; the core reads it once, when the driver is set (CurrentMetrics).
  virtual DisplayMetrics Metrics() const { return {}; }
  // The screen, in pixels.
  virtual SIZE ScreenSize() const { return {640, 384}; }

  // The non-client area of a top-level window with these styles (the core asks only for windows
  // that have a frame): the widths of its left, top (border and caption), right and bottom edges.
  // Default: one cell on each side, the caption sharing the top border's row.
  virtual RECT FrameInsets(DWORD style, DWORD exStyle) const;
  // Which part of a frame drawn by Canvas::WindowFrame the screen point falls in, for a point
  // inside the window rectangle `window` (screen pixels) but outside its client area: HTCAPTION,
  // HTCLOSE, HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTBOTTOMRIGHT or HTBORDER.
  virtual LRESULT FrameHitTest(const RECT& window, const FrameLook& look, POINT screen) const;

  // Where a top-level window made at CW_USEDEFAULT goes, given its size: the core asks once the
  // program has set the window up, before it is first painted, and again after the screen changed
  // size, until something moves the window. Default: the screen's top left corner.
  virtual POINT DefaultPlace(SIZE window) const {
    (void)window;
    return {0, 0};
  }

  // ---- What the core tells the driver ------------------------------------------------------
  // The core says what changed; a driver never asks it back (it calls no window function), and
  // hands what the user does to the Input* calls below. Each call comes from the message loop,
  // before the core paints and again before Flush, never from inside Flush or WaitForInput.
  // A top-level window is new or something about it changed (its caption, style, icon, owner,
  // showing, place or activation); owners come before the windows they own.
  virtual void WindowChanged(HWND window, const TopWindowState& state) {
    (void)window, (void)state;
  }
  // The window is gone.
  virtual void WindowDestroyed(HWND window) { (void)window; }
  // What the keys do where the focus now is.
  virtual void FocusChanged(const FocusFacts& facts) { (void)facts; }
  // The port machine the programs run against, as the port library's settings name it (backend
  // and machine file, either may be null), for a driver that shows it; said once, at the start.
  virtual void PortMachine(const char* backend, const char* machineFile) {
    (void)backend, (void)machineFile;
  }

  // Where the core paints the windows, or null when nothing is drawn. The core paints what was
  // invalidated whenever its queue runs empty, then calls Flush.
  virtual Canvas* Screen() { return nullptr; }
  virtual void Flush() {}

  // Waits for input at most timeoutMs (-1: no limit), handing each event to the Input* calls below;
  // returns false when nothing came. Must also return when WakeFd() becomes readable. The default
  // waits on WakeFd() alone. Every Input* call only queues: keys and characters are routed when
  // the loop takes them; a mouse event, a close, a resize or a window's move, activation or
  // showing is routed once WaitForInput has returned, before anything queued after it, against
  // the windows as they are then. So a driver hands such an event over only once the events
  // before it have been taken (it returns, and hands it over in a later call).
  virtual bool WaitForInput(int timeoutMs);

  // False for the null driver alone: it has no screen to show a box on, and nobody to answer one.
  virtual bool CanShowMessageBox() const { return true; }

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
// The metrics of the driver in use, as it gave them when it was set.
const DisplayMetrics& CurrentMetrics();

// The canvas of a paint begun with BeginPaint: client coordinates, clipped to the window.
Canvas& CanvasOf(HDC dc);

// ---- Input, from drivers (and tests) into the message queue -----------------------------------
// A key that is not a character: VK_TAB, VK_RETURN, VK_ESCAPE, arrows, VK_HOME, VK_DELETE, ... .
// Posts WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN with alt) for the window that has the focus when
// the loop takes them, or the active window. A minimised window takes no keys: Enter restores it.
// With no window to take them (the main window hidden), Esc and Alt+F4 close the main window.
void InputKey(UINT vk, bool shift = false, bool ctrl = false, bool alt = false);
// A typed character, a byte of the programs' code page (Windows-1252): WM_KEYDOWN, which
// TranslateMessage turns into WM_CHAR, then WM_KEYUP; routed as InputKey's.
void InputChar(char ch);
// A mouse event at a screen point: WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE or
// WM_MOUSEWHEEL (wheelDelta: +120 away from the user). Client hits become client messages;
// a click on a frame's close box closes that window.
void InputMouse(UINT message, POINT screen, int wheelDelta = 0);
// The user asks the active top-level window to close (Alt+F4): WM_SYSCOMMAND SC_CLOSE; with no
// active window (the main window hidden), the main window.
void InputClose();
// A close request from outside the program (a script's close, the terminal hanging up): as a
// signal's, it ends every modal loop (with what Esc answers there, a Yes/No box No) and then
// closes the main window, shown or not, as its close box would. Not counted with the signals.
void RequestClose();
// The screen changed size (pixels): everything is repainted.
void InputResize(SIZE screen);
// The user (or a window manager) moved or sized a top-level window: its client area is now
// `client` (screen pixels); with frameChanged the driver's FrameInsets for it changed too.
void InputMoved(HWND window, const RECT& client, bool frameChanged = false);
// The user activated a top-level window (a window manager's focus); one a modal box holds passes
// the activation on to the box.
void InputActivated(HWND window);
// A window manager minimised (iconic) or restored a top-level window.
void InputShown(HWND window, bool iconic);
// The user asks this top-level window to close (a window manager's close box): as its own close
// box; one a modal box holds activates the box instead.
void InputCloseWindow(HWND window);

// ---- Waking the loop from a signal handler ----------------------------------------------------
// A descriptor that becomes readable when the loop should wake; drivers poll it with their input.
int WakeFd();
// Async-signal-safe: a close request from outside, as RequestClose. Returns the number of such
// requests signals made so far (a caller may end the process on a second).
int RequestCloseFromSignal();

// ---- For tests ---------------------------------------------------------------------------------
// True while a window procedure runs for a message that came through the queue (DispatchMessageA)
// rather than SendMessageA; message-sequence recorders use it.
bool InPostedMessage();

}  // namespace win32
