#include "curses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "palette.h"
#include "terminal_check.h"
#include "terminal_restore.h"

namespace drivers::terminal {

struct CursesTerminal::Screen {
  SCREEN* screen;
};

namespace {

constexpr int kEscapeDelayMs = 25;  // Esc must reach the dialog manager within 25 ms
constexpr int kStdin = 0;
constexpr int kStdout = 1;

// Presses and releases that arrive in one read reach us merged into a click (or a double click),
// even with the click interval at 0; a merged event not in the mask would be dropped.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED |
                                 BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED;

// Curses claims these when it starts if they are still at their default. The first four belong
// to the process entry (it closes the windows in order), SIGTSTP to the driver's own handler.
// SIGWINCH stays with curses, which turns it into KEY_RESIZE.
constexpr int kKeptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr int kKeptCount = sizeof(kKeptSignals) / sizeof(kKeptSignals[0]);

struct KeptSignals {
  struct sigaction before[kKeptCount];
  KeptSignals() {
    for (int i = 0; i < kKeptCount; ++i) sigaction(kKeptSignals[i], nullptr, &before[i]);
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

// The dotted focus rectangle has no cell form; the focused control's cells are underlined.
attr_t FocusAttr(const DrawCell& c) { return c.focus ? A_UNDERLINE : A_NORMAL; }

short PairOf(win32::Tone tone) { return static_cast<short>(static_cast<int>(tone) + 1); }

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

bool LocaleIsUtf8() {
  const char* set = nl_langinfo(CODESET);
  return set != nullptr && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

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
  SCREEN* s = newterm(nullptr, stdout, stdin);
  kept.PutBack();
  if (s == nullptr) {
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
  cbreak();  // Ctrl-C, Ctrl-Z and Ctrl-\ stay signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  leaveok(stdscr, FALSE);
  curs_set(0);
  if (has_colors() && start_color() == OK && COLOR_PAIRS > kToneCount) {
    colour_ = true;
    for (int i = 0; i < kToneCount; ++i) {
      Look look = ColourLook(static_cast<win32::Tone>(i));
      init_pair(static_cast<short>(i + 1), look.fg, look.bg);
    }
  }
  // Presses and releases as they happen: curses' click synthesis would hold a press back.
  mouseinterval(0);
  mousemask(kMouseEvents, nullptr);
  SaveExitBytes();
}

void CursesTerminal::SaveExitBytes() {
  std::string bytes = Capability("rmkx") + Capability("sgr0") + Capability("cnorm");
  if (!Capability("kmous").empty()) bytes += "\033[?1006l\033[?1002l\033[?1000l";
  bytes += Capability("rmcup");
  SaveExitSequence(kStdout, bytes);
}

CursesTerminal::~CursesTerminal() { End(); }

int CursesTerminal::Cols() const { return COLS; }
int CursesTerminal::Rows() const { return LINES; }

std::vector<TermRead> CursesTerminal::ReadAvailable() {
  std::vector<TermRead> reads;
  if (ended_) return reads;
  wint_t ch = 0;
  for (int r; (r = wget_wch(stdscr, &ch)) != ERR;) {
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
  return reads;
}

void CursesTerminal::DrawRow(int row, std::span<const DrawCell> cells) {
  int n = std::min(static_cast<int>(cells.size()), COLS);
  if (row < 0 || row >= LINES || n <= 0) return;
  if (unicode_) {
    std::vector<cchar_t> line(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const DrawCell& c = cells[static_cast<size_t>(i)];
      Look look = colour_ ? ColourLook(c.tone) : MonoLook(c.tone);
      wchar_t text[2] = {c.ch >= 0x20 ? static_cast<wchar_t>(c.ch) : L' ', 0};
      setcchar(&line[static_cast<size_t>(i)], text, AttrsOf(look.attrs) | FocusAttr(c),
               colour_ ? PairOf(c.tone) : 0, nullptr);
    }
    mvadd_wchnstr(row, 0, line.data(), n);
    return;
  }
  std::vector<chtype> line(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const DrawCell& c = cells[static_cast<size_t>(i)];
    Look look = colour_ ? ColourLook(c.tone) : MonoLook(c.tone);
    chtype attrs = AttrsOf(look.attrs) | FocusAttr(c) | (colour_ ? COLOR_PAIR(PairOf(c.tone)) : 0);
    chtype glyph = '?';
    if (c.ch >= 0x20 && c.ch < 0x7f) glyph = c.ch;
    else if (c.ch < 0x20) glyph = ' ';
    else if (char letter = AcsLetter(c.ch)) glyph = NCURSES_ACS(letter);
    line[static_cast<size_t>(i)] = glyph | attrs;
  }
  mvaddchnstr(row, 0, line.data(), n);
}

void CursesTerminal::DrawNote(std::string_view text) {
  std::vector<DrawCell> cells(static_cast<size_t>(COLS), DrawCell{U' ', win32::Tone::Stop});
  for (size_t i = 0; i < text.size() && i < cells.size(); ++i)
    cells[i].ch = static_cast<unsigned char>(text[i]);
  DrawRow(LINES - 1, cells);
}

void CursesTerminal::ShowCaret(std::optional<std::pair<int, int>> cell) {
  if (!cell || cell->first < 0 || cell->second < 0 || cell->first >= COLS ||
      cell->second >= LINES) {
    curs_set(0);
    return;
  }
  move(cell->second, cell->first);
  curs_set(1);
}

void CursesTerminal::Update() {
  if (!ended_) refresh();
}

void CursesTerminal::Redraw() {
  if (ended_) return;
  clearok(curscr, TRUE);
  refresh();
}

void CursesTerminal::Suspend() {
  if (ended_) return;
  endwin();
  StopUntilContinued();
}

bool CursesTerminal::Resume() {
  if (ended_) return false;
  winsize size{};
  bool resized = false;
  if (ioctl(kStdout, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
    resized = true;
  }
  clearok(curscr, TRUE);  // the shell drew over everything while we were stopped
  refresh();
  mousemask(kMouseEvents, nullptr);
  return resized;
}

void CursesTerminal::End() {
  if (ended_ || screen_ == nullptr) return;
  ended_ = true;
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  ForgetSavedTerminal();
  delscreen(screen_->screen);
  delete screen_;
  screen_ = nullptr;
}

}  // namespace drivers::terminal
