// Times the start of Kestrin on the X11 driver on an X server of its own (Xvfb, no window
// manager) against the programs a user would pick instead, each a fresh process in rounds that
// rotate the order, so that all meet the same load on a shared machine:
//   exec to window painted: against xmessage (the first drawing on the screen after which the
//     window shows its final picture);
//   exec to window mapped: against a bare Xlib window (XOpenDisplay, XCreateSimpleWindow,
//     XMapWindow);
//   idle memory, proportional and resident, once the window is painted and quiet: against
//     xmessage.
// Each ratio is the median of the rounds' ratios, with the spread of those ratios (the 10th to
// the 90th percentile) beside it.
//   x11_start KESTRIN BARE_WINDOW [ROUNDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "figures.h"
#include "xvfb.h"

namespace {

using bench::Figure;
using bench::Percentile;
using bench::Row;

using Clock = std::chrono::steady_clock;

// The window has painted its picture when nothing was drawn for this long (Kestrin's caret first
// blinks 530 ms after its first frame).
constexpr int kQuietMs = 400;

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "x11_start: %s\n", what);
  std::exit(1);
}

struct Program {
  const char* name;
  std::vector<std::string> argv;
};

pid_t Start(const Program& p, const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TREVOLO_BACKEND", "sim", 1);
    setenv("TREVOLO_DISPLAY", "x11", 1);
    setenv("TREVOLO_REGISTRY", (dir + "/registry.db").c_str(), 1);
    unsetenv("TREVOLO_TRACE");
    std::vector<char*> args;
    for (const std::string& a : p.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// KiB from /proc/PID/smaps_rollup's line `field`.
long Kib(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::strtol(line.c_str() + n + 1, nullptr, 10);
  return -1;
}

struct Sample {
  double mappedMs = 0, paintedMs = 0;
  long pssKib = 0, rssKib = 0;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<char> Picture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
  XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<char> bytes(image->data,
                          image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return bytes;
}

// Runs one program to its quiet first frame. The root's substructure tells the map and the
// root's damage every drawing on the screen, so nothing is missed however fast the program is.
// After each run of drawings the window's picture is taken: painted is the first drawing from
// which on the picture was the final one (drawing the same picture again later counts not).
Sample Run(Display* d, int damageEvent, const Program& p, const std::string& dir) {
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }
  Sample s;
  auto start = Clock::now();
  pid_t pid = Start(p, dir);
  Clock::time_point mapped{}, drawn{};
  Window window = 0;
  struct Shot {
    Clock::time_point at;
    std::vector<char> picture;
  };
  std::vector<Shot> shots;
  auto deadline = start + std::chrono::seconds(10);
  for (;;) {
    auto now = Clock::now();
    if (now > deadline) Die((std::string(p.name) + " never painted a quiet window").c_str());
    if (drawn != Clock::time_point{} && now - drawn > std::chrono::milliseconds(kQuietMs)) break;
    bool damaged = false;
    Clock::time_point last{};
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      auto at = Clock::now();
      if (e.type == MapNotify && !window) mapped = at, window = e.xmap.window;
      if (e.type == damageEvent + XDamageNotify && window) damaged = true, last = drawn = at;
    }
    if (damaged) shots.push_back({last, Picture(d, window)});
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, 20);
  }
  size_t first = shots.size() - 1;
  while (first > 0 && shots[first - 1].picture == shots.back().picture) --first;
  s.mappedMs = Ms(mapped - start);
  s.paintedMs = Ms(shots[first].at - start);
  s.pssKib = Kib(pid, "Pss");
  s.rssKib = Kib(pid, "Rss");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11_start KESTRIN BARE_WINDOW [ROUNDS]\n");
    return 2;
  }
  int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
  char dir[] = "/tmp/x11_start.XXXXXX";
  if (!mkdtemp(dir)) Die("mkdtemp");
  std::string display;
  pid_t server = bench::StartXvfb(&display);
  setenv("DISPLAY", display.c_str(), 1);
  Display* d = XOpenDisplay(display.c_str());
  if (!d) Die("cannot open the display");
  int damageEvent, damageError;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) Die("the server has no DAMAGE");
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);

  const Program programs[] = {
      {"kestrin", {argv[1]}},
      {"xmessage", {"xmessage", "-buttons", "OK", "Port 0x80 reads 0xff"}},
      {"bare", {argv[2]}},
  };
  constexpr int kPrograms = sizeof programs / sizeof programs[0];
  // A first round unmeasured: the server's and the page cache's first-time costs go to no one.
  for (const Program& p : programs) Run(d, damageEvent, p, dir);
  Figure painted, mapped, pss, rss;
  for (int round = 0; round < rounds; ++round) {
    Sample s[kPrograms];
    for (int i = 0; i < kPrograms; ++i) {
      int k = (round + i) % kPrograms;
      s[k] = Run(d, damageEvent, programs[k], dir);
    }
    painted.Add(s[0].paintedMs, s[1].paintedMs);
    mapped.Add(s[0].mappedMs, s[2].mappedMs);
    pss.Add(static_cast<double>(s[0].pssKib), static_cast<double>(s[1].pssKib));
    rss.Add(static_cast<double>(s[0].rssKib), static_cast<double>(s[1].rssKib));
  }
  std::printf(
      "X11 start and idle memory, %d rounds; ratio: median of the rounds' (10th-90th "
      "percentile)\n",
      rounds);
  std::printf(
      "| figure | ours | peer | ratio | goal | met |\n| --- | --- | --- | --- | --- | --- |\n");
  Row("exec to window painted, median", painted, "ms", 2, "xmessage", 0.5);
  Row("exec to window mapped, median", mapped, "ms", 2, "bare Xlib window", 3);
  Row("idle memory, proportional", pss, "KiB", 0, "xmessage", 1);
  Row("idle memory, resident", rss, "KiB", 0, "xmessage", 1);
  XCloseDisplay(d);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::string cleanup = std::string("rm -rf ") + dir;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
