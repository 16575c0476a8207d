#include "terminal_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drivers/drivers.h"
#include "size_note.h"
#include "status_line.h"
#include "stderr_capture.h"
#include "terminal_restore.h"
#include "win32/clock.h"
#include "win32/code_page.h"
#include "win32/rect.h"
#include "win32/winuser.h"

namespace drivers::terminal {
namespace {

constexpr uint64_t kHangUpGraceMs = 2000;
constexpr uint64_t kFrameMs = 16;  // a frame at least this often while input streams in

// Empties the signal pipe; true when a suspension was asked for (a 'z' among the bytes, where a
// change of size writes a 'w').
bool Drain(int fd) {
  char buf[64];
  bool suspend = false;
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    suspend = suspend || std::find(buf, buf + n, 'z') != buf + n;
  return suspend;
}

// Ctrl-L, as in every curses program: the whole screen drawn again. Taken out of the input.
bool TakeRedraw(std::vector<TermRead>& reads) {
  constexpr char32_t kCtrlL = 0x0c;
  size_t before = reads.size();
  std::erase_if(reads,
                [](const TermRead& r) { return r.kind == TermRead::Kind::Char && r.ch == kCtrlL; });
  return reads.size() != before;
}

// The terminal is gone when poll says it hung up, or still says there is input where none can be
// read (read would return 0 or fail with EIO). Asked only when a read found nothing: a typed key
// costs no extra system call.
bool InputGone(const pollfd& input) {
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool InputEnded(int fd) {
  pollfd again = {fd, POLLIN, 0};
  if (poll(&again, 1, 0) <= 0) return false;
  if (InputGone(again)) return true;
  int waiting = 0;
  return (again.revents & POLLIN) && (ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0);
}

}  // namespace

TerminalDriver::TerminalDriver(std::unique_ptr<CursesTerminal> terminal)
    : terminal_(std::move(terminal)),
      grid_(terminal_->Cols(), DesktopRows(true), Metrics().cell),
      machine_(MachineName(nullptr, nullptr)),
      line_(grid_.Rows() < terminal_->Rows()) {
  grid_.SetFocusBrackets(terminal_->FocusBrackets());
  if (pipe2(suspendPipe_, O_NONBLOCK | O_CLOEXEC) == 0) {
    InstallSuspendHandler(suspendPipe_[1]);
    terminal_->WatchResize(suspendPipe_[1]);
  }
  StartStderrCapture(&stderrFd_);
}

TerminalDriver::~TerminalDriver() { Shutdown(); }

// The bottom line says what the keys do, so the core tells the focus's facts.
win32::DisplayMetrics TerminalDriver::Metrics() const {
  win32::DisplayMetrics m;
  m.keyHints = true;
  return m;
}

void TerminalDriver::PortMachine(const char* backend, const char* machineFile, const char* chosen) {
  machine_ = MachineName(backend, machineFile, chosen);
}

void TerminalDriver::WindowChanged(HWND window, const win32::TopWindowState& state) {
  WindowDestroyed(window);
  if (state.shown) windows_.push_back({window, state.window});
}

void TerminalDriver::WindowDestroyed(HWND window) {
  std::erase_if(windows_, [window](const Shown& w) { return w.hwnd == window; });
}

SIZE TerminalDriver::ScreenSize() const {
  SIZE cell = Metrics().cell;
  return {grid_.Cols() * cell.cx, grid_.Rows() * cell.cy};
}

// CW_USEDEFAULT centres a window on the screen, on whole cells, where a user looks first; one
// larger than the screen keeps its top left corner on it.
POINT TerminalDriver::DefaultPlace(SIZE window) const {
  SIZE screen = ScreenSize();
  SIZE cell = Metrics().cell;
  int col = std::max(0, static_cast<int>((screen.cx - window.cx) / cell.cx / 2));
  int row = std::max(0, static_cast<int>((screen.cy - window.cy) / cell.cy / 2));
  return {col * cell.cx, row * cell.cy};
}

// The desktop's rows: all the terminal's, or one fewer with the bottom line (never none).
int TerminalDriver::DesktopRows(bool line) const {
  int rows = terminal_->Rows();
  return line && rows > 1 ? rows - 1 : rows;
}

// Draws the span of the row between its first and last cell that differ from what was drawn.
void TerminalDriver::DrawChanged(int row) {
  int cols = grid_.Cols();
  const Cell* now = grid_.RowCells(row);
  Cell* shown = &shown_[static_cast<size_t>(row) * static_cast<size_t>(cols)];
  auto same = [&](int col) {
    const Cell& a = now[col];
    const Cell& b = shown[col];
    return a.ch == b.ch && a.tone == b.tone && a.focus == b.focus;
  };
  int first = 0;
  while (first < cols && same(first)) ++first;
  if (first == cols) return;
  int last = cols - 1;
  while (same(last)) --last;
  std::vector<DrawCell> cells(static_cast<size_t>(last - first + 1));
  for (int col = first; col <= last; ++col) {
    const Cell& c = now[col];
    cells[static_cast<size_t>(col - first)] = {c.ch, c.tone, c.focus};
    shown[col] = c;
  }
  terminal_->DrawRow(row, first, cells);
}

// The terminal was cleared: every row and the bottom line are drawn whole at the next flush.
void TerminalDriver::RepaintAll() {
  for (int row = 0; row < grid_.Rows() && !shown_.empty(); ++row) Forget(row);
  repaintAll_ = true;
  bottom_.clear();
}

// The row is drawn whole next time (something else was drawn over it).
void TerminalDriver::Forget(int row) {
  size_t cols = static_cast<size_t>(grid_.Cols());
  Cell never{U'\0', win32::Tone::Desktop, true};
  std::fill_n(shown_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * cols), cols,
              never);
}

// The bottom line takes its row when the windows fit above it, and gives it back to the desktop
// when they do not; the core then lays out and repaints everything for the new size. Found in a
// flush, where no input may be handed over: the next wait hands the new size over at once, as
// nothing else would wake the loop (after a suspension, or a resize whose signal came outside
// the wait).
bool TerminalDriver::PlaceStatusLine() {
  int rows = terminal_->Rows();
  int need = grid_.RowAt(WindowsExtent().bottom);
  bool want = rows > 1 && need <= rows - 1;
  if (want == line_) return false;
  line_ = want;
  resizeDue_ = true;
  return true;
}

void TerminalDriver::DrawBottomLine() {
  // What the process wrote to standard error comes before the size note and the status.
  std::string note = message_;
  if (note.empty()) note = SizeNote(grid_.Cols(), grid_.Rows(), WindowsExtent(), Metrics().cell);
  if (note.empty()) note = LargeNote(terminal_->ReportedCols(), terminal_->ReportedRows());
  if (!line_) {  // the note, if any, goes over the desktop's bottom row
    if (!note.empty()) {
      terminal_->DrawNote(note, win32::Tone::Stop);
      Forget(grid_.Rows() - 1);
    } else if (!note_.empty()) {
      DrawChanged(grid_.Rows() - 1);
    }
    note_ = note;
    bottom_.clear();
    return;
  }
  note_ = note;
  std::string text = note.empty() ? StatusLine(Facts(), grid_.Cols()) : note;
  if (text == bottom_) return;
  bottom_ = text;
  terminal_->DrawNote(text, note.empty() ? win32::Tone::Window : win32::Tone::Stop);
}

void TerminalDriver::Flush() {
  if (shut_) return;
  // Typed-ahead input is still waiting: its effect is drawn once, unless a frame is due.
  uint64_t now = win32::NowMs();
  if (!pending_.empty() && now - lastFrameMs_ < kFrameMs) return;
  // The desktop changed size: drawn once it is laid out and repainted for it.
  if (resizeDue_ || PlaceStatusLine()) return;
  size_t cells = static_cast<size_t>(grid_.Cols()) * static_cast<size_t>(grid_.Rows());
  if (shown_.size() != cells) {
    shown_.assign(cells, Cell{});
    for (int row = 0; row < grid_.Rows(); ++row) Forget(row);
  }
  for (int row = 0; row < grid_.Rows(); ++row)
    if (repaintAll_ || grid_.RowDirty(row)) DrawChanged(row);
  grid_.ClearDirty();
  repaintAll_ = false;
  // The bottom line goes out with the windows, below them, in the same write: the process then
  // sleeps as soon as the frame is out, and whoever reads the terminal is woken with no work of
  // ours still to do.
  DrawBottomLine();
  PlaceCaret();
  terminal_->Update();
  lastFrameMs_ = now;
}

// The cursor follows the focus: the caret in a field, else resting on the focused button's
// label or list row.
void TerminalDriver::PlaceCaret() {
  POINT caret = grid_.CaretCell();
  terminal_->ShowCaret(grid_.CaretShown() ? std::optional(std::pair<int, int>(caret.x, caret.y))
                                          : std::nullopt);
  POINT spot{};
  terminal_->RestCursor(grid_.FocusSpot(&spot) ? std::optional(std::pair<int, int>(spot.x, spot.y))
                                               : std::nullopt);
}

// The visible top-level windows, in screen pixels: what the terminal would need to show whole.
RECT TerminalDriver::WindowsExtent() const {
  RECT all = {};
  for (const Shown& w : windows_) all = win32::Union(all, w.rect);
  return all;
}

StatusFacts TerminalDriver::Facts() const {
  StatusFacts f;
  f.machine = machine_;
  f.enter = win32::AnsiToUtf8(LabelText(focus_.enter));  // the bottom line is UTF-8
  f.enterIsFocus = focus_.enterIsFocus;
  f.spaceToggles = focus_.spaceToggles;
  f.inList = focus_.inList;
  f.hasList = focus_.hasList;
  return f;
}

bool TerminalDriver::WaitForInput(int timeoutMs) {
  if (shut_) return Driver::WaitForInput(timeoutMs);
  if (resizeDue_) {
    resizeDue_ = false;
    Resized();
    return true;
  }
  if (!pending_.empty()) return DeliverPending();
  if (hungUp_) return WaitAfterHangUp(timeoutMs);
  pollfd fds[] = {{terminal_->InputFd(), POLLIN, 0},
                  {win32::WakeFd(), POLLIN, 0},
                  {suspendPipe_[0], POLLIN, 0},
                  {stderrFd_, POLLIN, 0}};
  int n = poll(fds, 4, timeoutMs);
  if (n < 0 && errno != EINTR) return false;
  if (n > 0 && InputGone(fds[0])) {
    HangUp();
    return true;
  }
  bool woken = (fds[1].revents & POLLIN) != 0;
  if ((fds[2].revents & POLLIN) && Drain(suspendPipe_[0])) {
    Suspend();
    woken = true;
  }
  if (fds[3].revents & POLLIN) ShowStderr();
  // Asked even when poll saw no input: a change of size comes as a key.
  std::vector<TermRead> reads = terminal_->ReadAvailable((fds[0].revents & POLLIN) != 0);
  if (reads.empty() && (fds[0].revents & POLLIN) && InputEnded(fds[0].fd)) {
    HangUp();
    return true;
  }
  if (TakeRedraw(reads)) {
    terminal_->Redraw();
    RepaintAll();
  }
  for (const TermEvent& e : Decode(reads)) pending_.push_back(e);
  return DeliverPending() || woken;
}

// Keys and characters go to the focus of the moment the loop takes them, so a run of them is
// handed over at once. Anything else is bound to its window as it is handed over (a click to the
// window under it, a close request to the active window), so it waits until what came before it
// has been handled (an Enter may open the box it belongs to) and goes alone.
bool TerminalDriver::DeliverPending() {
  bool any = false;
  while (!pending_.empty()) {
    TermEvent e = pending_.front();
    bool typed = e.kind == TermEvent::Kind::Key || e.kind == TermEvent::Kind::Char ||
                 e.kind == TermEvent::Kind::Paste;
    if (any && !typed) break;
    pending_.pop_front();
    Deliver(e);
    any = true;
    if (!typed) break;
  }
  return any;
}

// The user is gone: the main window closes as its close box would (the kernel tells only the
// session leader with SIGHUP, so the process tells itself). The terminal is not polled again.
void TerminalDriver::HangUp() {
  hungUp_ = true;
  hungUpAt_ = win32::NowMs();
  raise(SIGHUP);
}

// Only the wake pipe is left. A program still waiting for input kHangUpGraceMs after the hang-up
// did not close: a second hang-up ends it, as a second SIGINT does.
bool TerminalDriver::WaitAfterHangUp(int timeoutMs) {
  uint64_t waited = win32::NowMs() - hungUpAt_;
  if (waited >= kHangUpGraceMs) {
    raise(SIGHUP);
    hungUpAt_ = win32::NowMs();
    waited = 0;
  }
  int left = static_cast<int>(kHangUpGraceMs - waited);
  return Driver::WaitForInput(timeoutMs < 0 ? left : std::min(timeoutMs, left));
}

// What the process wrote to standard error, shown on the bottom line until the next key or click.
void TerminalDriver::ShowStderr() {
  std::string line = TakeStderrLine();
  if (line.empty()) return;
  message_ = line;
  Flush();
}

void TerminalDriver::Deliver(const TermEvent& e) {
  if (e.kind != TermEvent::Kind::Resize) message_.clear();
  switch (e.kind) {
    case TermEvent::Kind::Key: return win32::InputKey(e.vk, e.shift, e.ctrl, e.alt);
    case TermEvent::Kind::Char: return win32::InputChar(e.ch);
    case TermEvent::Kind::Paste: return win32::InputPaste(e.text);
    case TermEvent::Kind::Close: return win32::InputClose();
    case TermEvent::Kind::Resize: return Resized();
    case TermEvent::Kind::Mouse: break;
  }
  SIZE cell = Metrics().cell;
  POINT at = {e.col * cell.cx + cell.cx / 2, e.row * cell.cy + cell.cy / 2};
  UINT message = e.message == WM_LBUTTONDOWN ? clicks_.Press(e.col, e.row, win32::NowMs())
                                             : e.message;
  win32::InputMouse(message, at, e.wheel);
}

void TerminalDriver::Resized() {
  grid_.Resize(terminal_->Cols(), DesktopRows(line_));
  shown_.clear();
  bottom_.clear();
  win32::InputResize(ScreenSize());
}

void TerminalDriver::Suspend() {
  terminal_->Suspend();
  if (terminal_->Resume()) Resized();
  else RepaintAll();
}

void TerminalDriver::Shutdown() {
  if (shut_) return;
  shut_ = true;
  // A stop asked for while the terminal is given back waits until it is: without the driver's
  // handler, it would stop the process with the screen, modes and mouse still the program's.
  sigset_t suspend, before;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_BLOCK, &suspend, &before);
  RemoveSuspendHandler();
  terminal_->End();
  EndStderrCapture();
  for (int& fd : suspendPipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalDriver::EmergencyRestore() { RestoreSavedTerminal(); }

namespace {

constexpr int kCounted[] = {SIGINT, SIGTERM, SIGHUP};

// The entry's handler, while the entry cannot have one: the first signal is a close request, the
// second gives the terminal back and ends the process at once.
void OnSignalWhileStarting(int sig) {
  if (win32::RequestCloseFromSignal() < 2) return;
  RestoreSavedTerminal();
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}

// The entry holds the signals back until the driver is made, but curses' first screen goes out in
// writes that wait for as long as the terminal takes no output (Ctrl-S typed before the start, an
// emulator that stopped reading): held back, no signal could end the program then. While curses
// starts they are taken, counted as the entry counts them (SIGQUIT: the fatal handler).
class SignalsWhileStarting {
 public:
  SignalsWhileStarting() {
    struct sigaction action {};
    action.sa_handler = OnSignalWhileStarting;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kCount; ++i) sigaction(kCounted[i], &action, &before_[i]);
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kCounted) sigaddset(&set, sig);
    sigaddset(&set, SIGQUIT);
    sigprocmask(SIG_UNBLOCK, &set, &mask_);
  }
  ~SignalsWhileStarting() {
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
    for (int i = 0; i < kCount; ++i) sigaction(kCounted[i], &before_[i], nullptr);
  }
  SignalsWhileStarting(const SignalsWhileStarting&) = delete;
  SignalsWhileStarting& operator=(const SignalsWhileStarting&) = delete;

 private:
  static constexpr int kCount = sizeof(kCounted) / sizeof(kCounted[0]);
  struct sigaction before_[kCount] = {};
  sigset_t mask_{};
};

}  // namespace

}  // namespace drivers::terminal

namespace drivers {

std::unique_ptr<win32::Driver> MakeTerminalDriver() {
  std::string why;
  std::unique_ptr<terminal::CursesTerminal> terminal;
  {
    terminal::SignalsWhileStarting taken;
    terminal = terminal::CursesTerminal::Open(&why);
  }
  if (!terminal) {
    std::fprintf(stderr, "%s: cannot start the terminal: %s; or set TREVOLO_DISPLAY=headless\n",
                 program_invocation_short_name, why.c_str());
    return nullptr;
  }
  return std::make_unique<terminal::TerminalDriver>(std::move(terminal));
}

}  // namespace drivers
