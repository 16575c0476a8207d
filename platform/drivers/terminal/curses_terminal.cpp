#include "curses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
// From term.h, whose capability macros would clash with ordinary names here.
extern "C" int tputs(const char* str, int affcnt, int (*putc)(int));
#include <langinfo.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "bounded_write.h"
#include "palette.h"
#include "size_note.h"
#include "terminal_check.h"
#include "terminal_restore.h"
#include "win32/utf8.h"

namespace drivers::terminal {

struct CursesTerminal::Screen {
  SCREEN* screen;
};

namespace {

constexpr int kEscapeDelayMs = 25;  // Esc must reach the dialog manager within 25 ms
constexpr int kStdin = 0;
constexpr int kStdout = 1;
constexpr size_t kMostReads = 4096;  // what one ReadAvailable takes at most
constexpr int kMostFunctionKeys = 63;

// Presses and releases that arrive in one read reach us merged into a click (or a double click),
// even with the click interval at 0; a merged event not in the mask would be dropped.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED |
                                 BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED;

// The keys the programs know, by their names in the terminal description.
struct KeyCapability {
  const char* name;
  TermKey key;
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", TermKey::Up},        {"kcud1", TermKey::Down},      {"kcub1", TermKey::Left},
    {"kcuf1", TermKey::Right},     {"khome", TermKey::Home},      {"ka1", TermKey::Home},
    {"kend", TermKey::End},        {"kc1", TermKey::End},         {"kpp", TermKey::PageUp},
    {"ka3", TermKey::PageUp},      {"knp", TermKey::PageDown},    {"kc3", TermKey::PageDown},
    {"kich1", TermKey::Insert},    {"kdch1", TermKey::Delete},    {"kbs", TermKey::Backspace},
    {"kent", TermKey::Enter},      {"kcbt", TermKey::BackTab},    {"kri", TermKey::ShiftUp},
    {"kind", TermKey::ShiftDown},  {"kLFT", TermKey::ShiftLeft},  {"kRIT", TermKey::ShiftRight},
    {"kHOM", TermKey::ShiftHome},  {"kEND", TermKey::ShiftEnd},   {"kIC", TermKey::ShiftInsert},
    {"kDC", TermKey::ShiftDelete}, {"kIC5", TermKey::CtrlInsert},
};

// While the screen is ours: a paste comes bracketed (the edit takes it as a paste, not as keys
// that could press a button), and a move with the left button held is reported (a drag selects
// in a field). Off again whenever the terminal is given back.
constexpr std::string_view kClaimInput = "\033[?2004h\033[?1002h";
constexpr std::string_view kReleaseInput = "\033[?1002l\033[?2004l";

// SIGWINCH, while the driver reads the input itself: the handler notes it and wakes the loop.
std::atomic<bool> resizePending{false};
std::atomic<int> resizeFd{-1};

void OnResize(int) {
  resizePending = true;
  int fd = resizeFd.load();
  if (fd < 0) return;
  int err = errno;
  char byte = 'w';
  ssize_t n = write(fd, &byte, 1);
  (void)n;  // a full pipe wakes the loop all the same
  errno = err;
}

// Curses claims these when it starts if they are still at their default. The first four belong
// to the process entry (it closes the windows in order), SIGTSTP to the driver's own handler.
// SIGWINCH is the terminal's own (CatchResize), taken before curses starts.
constexpr int kKeptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr int kKeptCount = sizeof(kKeptSignals) / sizeof(kKeptSignals[0]);

void NoSuspendYet(int) {}

struct KeptSignals {
  struct sigaction before[kKeptCount];
  KeptSignals() {
    for (int i = 0; i < kKeptCount; ++i) sigaction(kKeptSignals[i], nullptr, &before[i]);
    // Curses that finds SIGTSTP handled leaves it alone for good, instead of ignoring and
    // restoring it around every refresh (two system calls a frame); the driver has its own.
    // Handled, not ignored: the process entry holds SIGTSTP back meanwhile, and ignoring it
    // would drop a Ctrl-Z typed during the start, which the driver's handler takes later.
    struct sigaction handled {};
    handled.sa_handler = NoSuspendYet;
    sigemptyset(&handled.sa_mask);
    sigaction(SIGTSTP, &handled, nullptr);
  }
  void PutBack() {
    for (int i = 0; i < kKeptCount; ++i) sigaction(kKeptSignals[i], &before[i], nullptr);
  }
};

attr_t AttrsOf(unsigned char a) {
  attr_t r = A_NORMAL;
  if (a & kBold) r |= A_BOLD;
  if (a & kReverse) r |= A_REVERSE;
  if (a & kDim) r |= A_DIM;
  if (a & kUnderline) r |= A_UNDERLINE;
  return r;
}

// The older colour capabilities number blue and red the other way round.
int SwapRedBlue(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

TermKey KeyOf(int code) {
  switch (code) {
    case KEY_UP: return TermKey::Up;
    case KEY_DOWN: return TermKey::Down;
    case KEY_LEFT: return TermKey::Left;
    case KEY_RIGHT: return TermKey::Right;
    case KEY_HOME:
    case KEY_A1: return TermKey::Home;
    case KEY_END:
    case KEY_C1: return TermKey::End;
    case KEY_PPAGE:
    case KEY_A3: return TermKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return TermKey::PageDown;
    case KEY_IC: return TermKey::Insert;
    case KEY_DC: return TermKey::Delete;
    case KEY_BACKSPACE: return TermKey::Backspace;
    case KEY_ENTER: return TermKey::Enter;
    case KEY_BTAB: return TermKey::BackTab;
    case KEY_SR: return TermKey::ShiftUp;
    case KEY_SF: return TermKey::ShiftDown;
    case KEY_SLEFT: return TermKey::ShiftLeft;
    case KEY_SRIGHT: return TermKey::ShiftRight;
    case KEY_SHOME: return TermKey::ShiftHome;
    case KEY_SEND: return TermKey::ShiftEnd;
    case KEY_SIC: return TermKey::ShiftInsert;
    case KEY_SDC: return TermKey::ShiftDelete;
    case KEY_RESIZE: return TermKey::Resize;
    default: break;
  }
  if (code > KEY_F0 && code <= KEY_F(63)) return TermKey::Function;
  return TermKey::Other;
}

unsigned ButtonsOf(mmask_t state) {
  unsigned b = 0;
  if (state & BUTTON1_PRESSED) b |= kLeftDown;
  if (state & BUTTON1_RELEASED) b |= kLeftUp;
  if (state & BUTTON1_CLICKED) b |= kLeftClick;
  if (state & BUTTON1_DOUBLE_CLICKED) b |= kLeftDouble;
  if (state & BUTTON4_PRESSED) b |= kWheelUp;
  if (state & BUTTON5_PRESSED) b |= kWheelDown;
  return b;
}

std::string Capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// A capability's bytes as they go to the terminal: the delays it asks for ($<5>) turned into
// padding, as curses sends them.
std::string* expandInto = nullptr;
int PutInto(int c) {
  expandInto->push_back(static_cast<char>(c));
  return c;
}

void AppendExpanded(std::string& out, const char* capability) {
  if (capability == nullptr || *capability == '\0') return;
  expandInto = &out;
  tputs(capability, 1, PutInto);
  expandInto = nullptr;
}

std::string Output(const char* name) {
  std::string out;
  AppendExpanded(out, Capability(name).c_str());
  return out;
}

// https://no-color.org: present and not empty.
bool NoColourAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// Whether underlined cells show as such: the terminal underlines, and not only without colour.
bool UnderlineShows(bool colour) {
  if (Capability("smul").empty()) return false;
  int ncv = tigetnum(const_cast<char*>("ncv"));
  constexpr int kNcvUnderline = 2;
  return !colour || ncv < 0 || (ncv & kNcvUnderline) == 0;
}

bool LocaleIsUtf8() {
  const char* set = nl_langinfo(CODESET);
  return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// Curses sizes its screens by the terminal's word, however large, when it starts and when it
// takes the terminal back after a suspension, and prefers LINES and COLUMNS to that word. For
// those moments they say the size that is drawn on; then they are as they were.
class SizeToldToCurses {
 public:
  SizeToldToCurses() {
    winsize size{};
    if (ioctl(kStdout, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    Tell(std::min<int>(size.ws_col, kMostCols), std::min<int>(size.ws_row, kMostRows));
  }
  SizeToldToCurses(int cols, int rows) { Tell(cols, rows); }
  ~SizeToldToCurses() {
    for (int i = 0; told_ && i < 2; ++i) {
      if (had_[i]) setenv(kNames[i], before_[i].c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }
  SizeToldToCurses(const SizeToldToCurses&) = delete;
  SizeToldToCurses& operator=(const SizeToldToCurses&) = delete;

 private:
  static constexpr const char* kNames[2] = {"COLUMNS", "LINES"};
  void Tell(int cols, int rows) {
    int values[2] = {cols, rows};
    for (int i = 0; i < 2; ++i) {
      const char* before = std::getenv(kNames[i]);
      had_[i] = before != nullptr;
      if (before) before_[i] = before;
      setenv(kNames[i], std::to_string(values[i]).c_str(), 1);
    }
    told_ = true;
  }
  bool told_ = false;
  bool had_[2] = {};
  std::string before_[2];
};

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::Open(std::string* why) {
  if (!isatty(kStdin) || !isatty(kStdout)) {
    *why = "standard input and output are not both a terminal";
    return nullptr;
  }
  *why = UnusableTerminal();
  if (!why->empty()) return nullptr;
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // keep number formatting the same for everything else
  std::unique_ptr<CursesTerminal> t(new CursesTerminal);
  t->unicode_ = LocaleIsUtf8();
  InstallFatalSignalHandlers();  // before curses touches the terminal
  SaveShellModes(kStdin);
  KeptSignals kept;
  t->CatchResize();
  SizeToldToCurses told;
  SCREEN* s = newterm(nullptr, stdout, stdin);
  kept.PutBack();
  if (s == nullptr) {
    t->ReleaseResize();
    ForgetSavedTerminal();
    RemoveFatalSignalHandlers();
    *why = std::string("curses could not start on TERM=") + std::getenv("TERM");
    return nullptr;
  }
  t->screen_ = new Screen{s};
  t->Start();
  return t;
}

void CursesTerminal::Start() {
  ReadSize();
  // Before curses' first write: a Ctrl-S typed as the program starts would otherwise stop that
  // write until a Ctrl-Q (clearing IXON lets output stopped by one go on).
  NoFlowControl();
  // Until its first endwin, this curses writes out what it has at every cursor jump: a frame
  // went out in a write a row, a log line in three. One suspension before anything is drawn
  // and every update after it is one write.
  refresh();
  endwin();
  refresh();
  cbreak();  // Ctrl-C, Ctrl-Z and Ctrl-\ stay signals
  noecho();
  nonl();
  NoFlowControl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  leaveok(stdscr, TRUE);  // no caret yet: the cursor may stay where drawing leaves it
  curs_set(0);
  typeahead(-1);  // the driver reads the input itself and draws nothing while more is waiting
  // The frames set the eight colours themselves (MakeLooks); curses' own clearing keeps the
  // terminal's default colours.
  if (!NoColourAsked() && has_colors() && start_color() == OK && COLOR_PAIRS > kToneCount) {
    colour_ = true;
    use_default_colors();
  }
  // Presses and releases as they happen: curses' click synthesis would hold a press back.
  mouseinterval(0);
  mousemask(kMouseEvents, nullptr);
  focusAttr_ = UnderlineShows(colour_) ? A_UNDERLINE : A_REVERSE;
  focusBrackets_ = NoColourAsked() || focusAttr_ != A_UNDERLINE;
  SaveExitBytes();
  MakeParser();
  MakeLooks();
  // The screen is the program's from the start: the alternate screen and the cleared screen go
  // out now, not with the first paint, which a hidden window never asks for.
  refresh();
  ClaimInput();
  Send();
  ShrinkCursesScreens();
}

// Only where the driver reads the input itself: curses' own reading knows no bracketed paste.
void CursesTerminal::ClaimInput() {
  if (parser_) out_ += kClaimInput;
}

void CursesTerminal::ReleaseInput() {
  if (parser_) out_ += kReleaseInput;
}

// What sets each cell look, from plain: the attributes (those the terminal cannot show with
// colour left out, as curses leaves them out) and the colours.
void CursesTerminal::MakeLooks() {
  sgr0_ = Output("sgr0");
  move_ = Capability("cup");
  clear_ = Output("clear");
  showCaret_ = Output("cnorm");
  hideCaret_ = Output("civis");
  acsOn_ = Output("smacs");
  acsOff_ = Output("rmacs");
  // acsc pairs each line-drawing letter with the character that draws it in the alternate set.
  for (int i = 0; i < 128; ++i) acsChar_[i] = static_cast<char>(i);
  std::string pairs = Capability("acsc");
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (static_cast<unsigned char>(pairs[i]) < 128)
      acsChar_[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
  moveKeepsLook_ = tigetflag(const_cast<char*>("msgr")) > 0;
  scrollsAtCorner_ = tigetflag(const_cast<char*>("am")) > 0 &&
                     tigetflag(const_cast<char*>("xenl")) <= 0;
  // ncv's bits: 2 underline, 4 reverse, 16 dim, 32 bold (among others).
  int ncv = colour_ ? tigetnum(const_cast<char*>("ncv")) : -1;
  auto shows = [&](attr_t a, attr_t attribute, int ncvBit) {
    return (a & attribute) != 0 && (ncv <= 0 || (ncv & ncvBit) == 0);
  };
  const char* names[kAttrCount] = {"bold", "dim", "rev", "smul"};
  for (int i = 0; i < kAttrCount; ++i) attrOn_[i] = Output(names[i]);
  std::string fore = Capability("setaf"), back = Capability("setab");
  bool swapped = fore.empty() || back.empty();
  if (swapped) fore = Capability("setf"), back = Capability("setb");
  bool colours = colour_ && !fore.empty() && !back.empty();
  for (int c = 0; colours && c < 8; ++c) {
    int n = swapped ? SwapRedBlue(c) : c;
    fore_[c].clear(), back_[c].clear();
    AppendExpanded(fore_[c], tiparm(fore.c_str(), n));
    AppendExpanded(back_[c], tiparm(back.c_str(), n));
  }
  for (int t = 0; t < kToneCount; ++t) {
    for (int focus = 0; focus < 2; ++focus) {
      auto tone = static_cast<win32::Tone>(t);
      Look look = colour_ ? ColourLook(tone) : MonoLook(tone);
      attr_t a = AttrsOf(look.attrs) | (focus ? static_cast<attr_t>(focusAttr_) : A_NORMAL);
      Pen& pen = pens_[t * 2 + focus];
      pen.attrs = (shows(a, A_BOLD, 32) ? 1u : 0u) | (shows(a, A_DIM, 16) ? 2u : 0u) |
                  (shows(a, A_REVERSE, 4) ? 4u : 0u) | (shows(a, A_UNDERLINE, 2) ? 8u : 0u);
      pen.fg = colours ? look.fg : -1;
      pen.bg = colours ? look.bg : -1;
    }
  }
}

// From the look the terminal draws with to another: what differs, or, when an attribute has to
// go (only the reset takes one away everywhere), the reset and all of the new look.
void CursesTerminal::ChangePen(int to) {
  const Pen& next = pens_[to];
  const Pen* now = pen_ >= 0 ? &pens_[pen_] : nullptr;
  if (now && (now->attrs & ~next.attrs) != 0) now = nullptr;
  if (!now) out_ += sgr0_;
  for (int i = 0; i < kAttrCount; ++i)
    if ((next.attrs & (1u << i)) && !(now && (now->attrs & (1u << i)))) out_ += attrOn_[i];
  if (next.fg >= 0 && (!now || now->fg != next.fg)) out_ += fore_[next.fg];
  if (next.bg >= 0 && (!now || now->bg != next.bg)) out_ += back_[next.bg];
  pen_ = to;
}

// The input is read and decoded here, a whole read at a time, when every byte of it comes
// through the terminal. A mouse curses reads from elsewhere (gpm, on the Linux console) leaves
// the reading to curses.
void CursesTerminal::MakeParser() {
  bool mouse = !Capability("kmous").empty();
  if (has_mouse() && !mouse) return;
  std::vector<KeySequence> keys;
  for (const KeyCapability& k : kKeyCapabilities) keys.push_back({Capability(k.name), k.key, 0});
  for (int n = 1; n <= kMostFunctionKeys; ++n)
    keys.push_back({Capability(("kf" + std::to_string(n)).c_str()), TermKey::Function, n});
  parser_ = std::make_unique<InputParser>(std::move(keys), mouse, unicode_);
}

// Before curses starts, so that a change of size between curses reading the size and the
// driver's loop is not lost (curses then leaves SIGWINCH alone).
void CursesTerminal::CatchResize() {
  struct sigaction action = {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &resizeBefore_);
  resizeWatched_ = true;
}

void CursesTerminal::ReleaseResize() {
  if (!resizeWatched_) return;
  sigaction(SIGWINCH, &resizeBefore_, nullptr);
  resizeFd = -1;
  resizeWatched_ = false;
}

void CursesTerminal::WatchResize(int notifyFd) {
  resizeFd = notifyFd;
  if (resizePending) OnResize(SIGWINCH);  // it came before the loop could be woken
}

// The size the terminal says it has; curses draws for as much of it as is used. True when
// either changed.
bool CursesTerminal::ReadSize() {
  winsize size{};
  if (ioctl(kStdout, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    if (cols_ == 0) cols_ = COLS, rows_ = LINES;  // curses' own idea, from its description
    return false;
  }
  bool changed = size.ws_col != reportedCols_ || size.ws_row != reportedRows_;
  reportedCols_ = size.ws_col, reportedRows_ = size.ws_row;
  int cols = std::min(reportedCols_, kMostCols), rows = std::min(reportedRows_, kMostRows);
  if (rows == rows_ && cols == cols_) return changed;
  rows_ = rows, cols_ = cols;
  if (!shrunk_) resize_term(rows, cols);
  return true;
}

// Curses keeps three screens of the terminal's size (stdscr, and what it sent and will send:
// 160 KiB at 80x24), which only its refresh and endwin read, and the driver draws past them.
// Where the driver reads the input itself, they are one cell between those moments: curses
// has nothing to compare, and their memory goes back to the system.
void CursesTerminal::ShrinkCursesScreens() {
  if (shrunk_ || !parser_) return;
  resize_term(1, 1);
  shrunk_ = true;
  malloc_trim(0);
}

// Before curses writes: endwin leaves the cursor on the bottom row, and a refresh clears all.
void CursesTerminal::GrowCursesScreens() {
  if (!shrunk_) return;
  resize_term(rows_, cols_);
  shrunk_ = false;
}

bool CursesTerminal::TakeNewSize() {
  if (!ReadSize()) return false;
  Forget();  // what the terminal kept of the old screen is anybody's guess
  return true;
}

// Ctrl-S would stop the output, and with it every frame and the program's ending, until Ctrl-Q.
// Curses keeps the modes as its program modes, so they come back after a suspension too; its
// shell modes, and the saved ones, keep flow control for the shell.
void CursesTerminal::NoFlowControl() {
  termios modes{};
  if (tcgetattr(kStdin, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(kStdin, TCSANOW, &modes);
  def_prog_mode();
}

void CursesTerminal::SaveExitBytes() {
  std::string bytes = Capability("rmkx") + Capability("sgr0") + Capability("cnorm");
  bytes += kReleaseInput;
  if (!Capability("kmous").empty()) bytes += "\033[?1006l\033[?1002l\033[?1000l";
  bytes += Capability("rmcup");
  SaveExitSequence(kStdout, bytes);
}

CursesTerminal::~CursesTerminal() { End(); }

int CursesTerminal::Cols() const { return cols_; }
int CursesTerminal::Rows() const { return rows_; }

std::vector<TermRead> CursesTerminal::ReadAvailable(bool waiting) {
  std::vector<TermRead> reads;
  if (ended_) return reads;
  if (resizePending.exchange(false) && TakeNewSize())
    reads.push_back(TermRead::Key(TermKey::Resize));
  if (!parser_) {
    std::vector<TermRead> more = CursesRead(waiting);
    reads.insert(reads.end(), more.begin(), more.end());
    return reads;
  }
  if (!waiting) return reads;
  // One read takes everything typed so far (a burst of keys, a whole escape sequence); only a
  // sequence cut short waits, for as long as the escape delay says, for its rest.
  char bytes[kMostReads];
  ssize_t n = read(kStdin, bytes, sizeof bytes);
  if (n <= 0) return reads;  // the caller tells a hang-up from a signal
  parser_->Feed(std::string_view(bytes, static_cast<size_t>(n)), &reads);
  while (parser_->Holding()) {
    pollfd more = {kStdin, POLLIN, 0};
    if (poll(&more, 1, kEscapeDelayMs) <= 0 || !(more.revents & POLLIN)) break;
    n = read(kStdin, bytes, sizeof bytes);
    if (n <= 0) break;
    parser_->Feed(std::string_view(bytes, static_cast<size_t>(n)), &reads);
  }
  parser_->Finish(&reads);
  return reads;
}

std::vector<TermRead> CursesTerminal::CursesRead(bool waiting) {
  std::vector<TermRead> reads;
  wint_t ch = 0;
  // Without delay curses asks poll before every read; when poll has just said there is input,
  // the first read goes straight (a system call less for every key). A key's sequence is still
  // waited for as long as the escape delay says.
  if (waiting) nodelay(stdscr, FALSE);
  // Bounded, so input that never stops (a flood, a stuck key) is handled as it comes and
  // drawn, rather than read into memory without end.
  for (int r; reads.size() < kMostReads && (r = wget_wch(stdscr, &ch)) != ERR;) {
    if (waiting) nodelay(stdscr, TRUE), waiting = false;
    if (r != KEY_CODE_YES) {
      reads.push_back(TermRead::Char(static_cast<char32_t>(ch)));
    } else if (ch == KEY_MOUSE) {
      MEVENT ev{};
      if (getmouse(&ev) == OK) reads.push_back(TermRead::Mouse(ev.x, ev.y, ButtonsOf(ev.bstate)));
    } else {
      int code = static_cast<int>(ch);
      reads.push_back(TermRead::Key(KeyOf(code), code - KEY_F0));
    }
  }
  if (waiting) nodelay(stdscr, TRUE);
  return reads;
}

void CursesTerminal::MoveTo(int row, int col) {
  if (row == atRow_ && col == atCol_) return;
  if (!moveKeepsLook_ && pen_ >= 0) {
    out_ += sgr0_;  // this terminal may not move with attributes on
    pen_ = -1;
  }
  AppendExpanded(out_, tiparm(move_.c_str(), row, col));
  atRow_ = row, atCol_ = col;
}

// The cells go out as they are, from what the driver found changed: curses' own comparison of
// screens would only find the same again, at the cost of a screenful of cells read each frame.
void CursesTerminal::DrawRow(int row, int col, std::span<const DrawCell> cells) {
  if (ended_) return;
  int n = std::min(static_cast<int>(cells.size()), cols_ - col);
  // Where the cursor cannot stay in the last column, writing the bottom right cell scrolls.
  if (row == rows_ - 1 && col + n == cols_ && scrollsAtCorner_) --n;
  if (row < 0 || row >= rows_ || col < 0 || n <= 0) return;
  MoveTo(row, col);
  bool acs = false;
  for (int i = 0; i < n; ++i) {
    const DrawCell& c = cells[static_cast<size_t>(i)];
    int look = static_cast<int>(c.tone) * 2 + (c.focus ? 1 : 0);
    if (look != pen_) {
      if (acs) out_ += acsOff_, acs = false;
      ChangePen(look);
    }
    char32_t ch = c.ch >= 0x20 ? c.ch : U' ';
    if (unicode_) {
      // One cell a character: C1 controls, combining and wide characters would not keep it.
      if (ch >= 0x7f && (ch < 0xa0 || wcwidth(static_cast<wchar_t>(ch)) != 1)) ch = U'?';
      win32::AppendUtf8(out_, ch);
      continue;
    }
    chtype glyph = '?';
    if (ch < 0x7f) glyph = ch;
    else if (char letter = AcsLetter(ch)) glyph = NCURSES_ACS(letter);
    // Curses marks the letters the terminal draws in its alternate set, and gives a plain
    // stand-in for the others.
    bool alternate = (glyph & A_ALTCHARSET) != 0 && !acsOn_.empty();
    if (alternate != acs) out_ += alternate ? acsOn_ : acsOff_, acs = alternate;
    auto text = static_cast<unsigned char>(glyph & A_CHARTEXT);
    out_ += alternate && text < 128 ? acsChar_[text] : static_cast<char>(text);
  }
  if (acs) out_ += acsOff_;
  atCol_ = col + n;
  if (atCol_ >= cols_) atRow_ = atCol_ = -1;  // the terminal may wrap or not: go there again
}

void CursesTerminal::DrawNote(std::string_view text, win32::Tone tone) {
  std::vector<DrawCell> cells(static_cast<size_t>(cols_), DrawCell{U' ', tone});
  size_t at = 0;
  for (char32_t ch : win32::DecodeUtf8(text)) {
    if (at == cells.size()) break;
    cells[at++].ch = ch;
  }
  DrawRow(rows_ - 1, 0, cells);
}

void CursesTerminal::ShowCaret(std::optional<std::pair<int, int>> cell) {
  bool on = cell && cell->first >= 0 && cell->second >= 0 && cell->first < cols_ &&
            cell->second < rows_;
  caret_ = on ? *cell : std::pair<int, int>(-1, -1);
}

void CursesTerminal::RestCursor(std::optional<std::pair<int, int>> cell) {
  bool on = cell && cell->first >= 0 && cell->second >= 0 && cell->first < cols_ &&
            cell->second < rows_;
  rest_ = on ? *cell : std::pair<int, int>(-1, -1);
}

// The caret goes where it was asked for, and is shown or hidden only when that changes: either
// costs bytes on the wire. Without a caret the cursor rests where it was asked to, hidden: a
// screen reader or braille display follows the focus by it. A terminal that cannot hide it
// shows it there.
void CursesTerminal::Update() {
  if (ended_) return;
  bool on = caret_.first >= 0;
  if (on) MoveTo(caret_.second, caret_.first);
  else if (rest_.first >= 0) MoveTo(rest_.second, rest_.first);
  if (on != caretOn_) out_ += on ? showCaret_ : hideCaret_;
  caretOn_ = on;
  Send();
}

void CursesTerminal::Send() {
  for (size_t at = 0; at < out_.size();) {
    ssize_t n = write(kStdout, out_.data() + at, out_.size() - at);
    if (n > 0) {
      at += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
    } else if (n < 0 && errno == EAGAIN) {
      pollfd room = {kStdout, POLLOUT, 0};
      poll(&room, 1, -1);
    } else {
      break;  // the terminal is gone; the input side sees the hang-up
    }
  }
  out_.clear();
}

// What the terminal shows is unknown: cleared, the pen and the cursor forgotten.
void CursesTerminal::Forget() {
  out_ += sgr0_;
  out_ += clear_;
  pen_ = -1;
  atRow_ = atCol_ = -1;
}

void CursesTerminal::Redraw() {
  if (!ended_) Forget();
}

void CursesTerminal::Suspend() {
  if (ended_) return;
  ReleaseInput();
  Send();
  GrowCursesScreens();
  endwin();
  StopUntilContinued();
}

bool CursesTerminal::Resume() {
  if (ended_) return false;
  bool resized = ReadSize();
  SizeToldToCurses told(cols_, rows_);
  // The shell drew over everything while we were stopped: curses clears the screen, and the
  // driver draws it all again.
  clearok(curscr, TRUE);
  mousemask(kMouseEvents, nullptr);
  curs_set(caretOn_ ? 1 : 0);
  refresh();
  ShrinkCursesScreens();
  ClaimInput();
  pen_ = -1;
  atRow_ = atCol_ = -1;
  return resized;
}

void CursesTerminal::End() {
  if (ended_ || screen_ == nullptr) return;
  ReleaseInput();
  bool flowing = BoundedWrite(kStdout, out_.data(), out_.size(), kExitWriteMs);
  out_.clear();
  ended_ = true;
  ReleaseResize();
  if (flowing) {
    mousemask(0, nullptr);
    curs_set(1);
    GrowCursesScreens();
    endwin();
  } else {
    // The terminal takes no output: curses' own goodbye would wait on it for ever.
    RestoreSavedTerminal();
  }
  ForgetSavedTerminal();
  RemoveFatalSignalHandlers();  // installed in Open, before curses touched the terminal
  delscreen(screen_->screen);
  delete screen_;
  screen_ = nullptr;
}

}  // namespace drivers::terminal
