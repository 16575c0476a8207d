// Times the X11 driver on an X server of its own (Xvfb): from a Read key sent to Kestrin's window
// to its log line painted on the server, against a bare Xlib program that draws one line on a
// key; and the resident memory of each once its window is up and idle. Each sample is a fresh
// process, Kestrin's and the bare program's in turn. The line counts as painted at the server's
// DAMAGE report of the drawing after which the area's pixels differ. Each ratio is the median
// of the rounds' ratios, with their 10th to 90th percentile, and the goal beside it.
//   x11_latency KESTRIN BARE_LINE [ROUNDS]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "xvfb.h"

namespace {

using bench::Figure;
using bench::Percentile;
using bench::Row;

using Clock = std::chrono::steady_clock;

// What a failed run must not leave behind: the server and the program under test.
pid_t serverPid = -1, programPid = -1;

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "x11_latency: %s\n", what);
  for (pid_t p : {programPid, serverPid})
    if (p > 0) kill(p, SIGKILL), waitpid(p, nullptr, 0);
  std::exit(1);
}

int OnXError(Display*, XErrorEvent* e) {
  char text[128];
  std::snprintf(text, sizeof text, "X error %d on request %d.%d", e->error_code, e->request_code,
                e->minor_code);
  Die(text);
}

pid_t Start(const std::string& path, const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TREVOLO_BACKEND", "sim", 1);
    setenv("TREVOLO_DISPLAY", "x11", 1);
    setenv("TREVOLO_REGISTRY", (dir + "/registry.db").c_str(), 1);
    unsetenv("TREVOLO_TRACE");
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  programPid = pid;
  return pid;
}

void Stop(pid_t pid) {
  programPid = -1;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

long PidOf(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &n, &after, &data) == Success &&
      data && n == 1)
    pid = reinterpret_cast<long*>(data)[0];
  if (data) XFree(data);
  return pid;
}

Window ViewableWindowOf(Display* d, pid_t pid) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (PidOf(d, children[i]) == pid && XGetWindowAttributes(d, children[i], &a) &&
        a.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

bool Until(const std::function<bool()>& done, double seconds = 10) {
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(seconds));
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

std::vector<char> Pixels(Display* d, Window w, int x, int y, int width, int height) {
  XImage* image = XGetImage(d, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<char> bytes(image->data,
                          image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return bytes;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Sample {
  double keyToLineMs;
  long idleKb;
};

// The area the line appears in: Kestrin's log list, the bare program's whole window.
struct Area {
  int x, y, width, height;
};

bool Meets(const XDamageNotifyEvent& e, const Area& a) {
  return e.area.x < a.x + a.width && a.x < e.area.x + e.area.width && e.area.y < a.y + a.height &&
         a.y < e.area.y + e.area.height;
}

Sample Measure(Display* d, int damageEvent, const std::string& path, const std::string& dir,
               Area area) {
  pid_t pid = Start(path, dir);
  Window w = 0;
  if (!Until([&] { return (w = ViewableWindowOf(d, pid)) != 0; }))
    Die("the program's window did not appear");
  std::vector<char> before;
  // Idle: the picture has not changed for a while.
  Until([&] {
    std::vector<char> now = Pixels(d, w, area.x, area.y, area.width, area.height);
    bool same = !now.empty() && now == before;
    before = now;
    if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return same;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  long kb = ResidentKb(pid);
  XDamageCreate(d, w, XDamageReportRawRectangles);
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }
  XEvent e{};
  e.xkey.type = KeyPress;
  e.xkey.display = d;
  e.xkey.window = w;
  e.xkey.root = DefaultRootWindow(d);
  e.xkey.keycode = XKeysymToKeycode(d, XK_Return);
  e.xkey.same_screen = True;
  auto start = Clock::now();
  XSendEvent(d, w, True, KeyPressMask, &e);
  e.xkey.type = KeyRelease;
  XSendEvent(d, w, True, KeyReleaseMask, &e);
  XFlush(d);
  auto deadline = start + std::chrono::seconds(10);
  double ms = -1;
  while (ms < 0) {
    if (Clock::now() > deadline) Die("the line was never painted");
    if (!XPending(d)) {
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    XEvent got;
    XNextEvent(d, &got);
    auto at = Clock::now();
    if (got.type != damageEvent + XDamageNotify ||
        !Meets(reinterpret_cast<XDamageNotifyEvent&>(got), area))
      continue;
    if (Pixels(d, w, area.x, area.y, area.width, area.height) != before)
      ms = std::chrono::duration<double, std::milli>(at - start).count();
  }
  Stop(pid);  // the damage goes with the window
  return {ms, kb};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11_latency KESTRIN BARE_LINE [ROUNDS]\n");
    return 2;
  }
  int rounds = argc > 3 ? std::atoi(argv[3]) : 21;
  char dir[] = "/tmp/x11_latency.XXXXXX";
  if (!mkdtemp(dir)) Die("mkdtemp");
  std::string display;
  pid_t server = serverPid = bench::StartXvfb(&display);
  XSetErrorHandler(OnXError);
  setenv("DISPLAY", display.c_str(), 1);
  Display* d = XOpenDisplay(display.c_str());
  if (!d) Die("cannot open the display");
  int damageEvent, damageError;
  int major = 1, minor = 1;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError) ||
      !XDamageQueryVersion(d, &major, &minor))
    Die("the server has no DAMAGE");
  // Kestrin's list box, from its template (4,26 152x54 dialog units) at the driver's base units;
  // a little inside it, clear of the frame.
  Area list{12, 50, 250, 80};
  Area first{0, 0, 250, 80};  // the same number of pixels, where the first line goes
  // A first round unmeasured: the server's and the page cache's first-time costs go to no one.
  Measure(d, damageEvent, argv[1], dir, list);
  Measure(d, damageEvent, argv[2], dir, first);
  Figure read, resident;
  for (int i = 0; i < rounds; ++i) {
    Sample k, b;
    if (i % 2) {
      b = Measure(d, damageEvent, argv[2], dir, first);
      k = Measure(d, damageEvent, argv[1], dir, list);
    } else {
      k = Measure(d, damageEvent, argv[1], dir, list);
      b = Measure(d, damageEvent, argv[2], dir, first);
    }
    read.Add(k.keyToLineMs, b.keyToLineMs);
    resident.Add(static_cast<double>(k.idleKb), static_cast<double>(b.idleKb));
  }
  std::printf(
      "X11 Read and idle memory, %d rounds; ratio: median of the rounds' (10th-90th "
      "percentile)\n",
      rounds);
  std::printf(
      "| figure | ours | peer | ratio | goal | met |\n| --- | --- | --- | --- | --- | --- |\n");
  Row("X11 Read key to its log line painted, median", read, "ms", 3, "bare Xlib line on a key",
      1.1);
  Row("X11 idle memory, resident", resident, "KiB", 0, "bare Xlib window", 0);
  XCloseDisplay(d);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::string cleanup = std::string("rm -rf ") + dir;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
