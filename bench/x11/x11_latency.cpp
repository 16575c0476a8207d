// Times the X11 driver on an X server of its own (Xvfb): from a Read key sent to Kestrin's window
// to its log line painted on the server, against a bare Xlib program that draws one line on a
// key; and the resident memory of each once its window is up and idle. Each sample is a fresh
// process; reports the medians and their ratios.
//   x11_latency KESTRIN BARE_LINE [SAMPLES]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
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

#include "xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "x11_latency: %s\n", what);
  std::exit(1);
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
  return pid;
}

void Stop(pid_t pid) {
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

Sample Measure(Display* d, const std::string& path, const std::string& dir, Area area) {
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
  if (!Until([&] { return Pixels(d, w, area.x, area.y, area.width, area.height) != before; }))
    Die("the line was never painted");
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Stop(pid);
  return {ms, kb};
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11_latency KESTRIN BARE_LINE [SAMPLES]\n");
    return 2;
  }
  int samples = argc > 3 ? std::atoi(argv[3]) : 15;
  char dir[] = "/tmp/x11_latency.XXXXXX";
  if (!mkdtemp(dir)) Die("mkdtemp");
  std::string display;
  pid_t server = bench::StartXvfb(&display);
  setenv("DISPLAY", display.c_str(), 1);
  Display* d = XOpenDisplay(display.c_str());
  if (!d) Die("cannot open the display");
  // Kestrin's list box, from its template (4,26 152x54 dialog units) at the driver's base units;
  // a little inside it, clear of the frame.
  Area list{12, 50, 250, 80};
  Area first{0, 0, 250, 80};  // the same number of pixels, where the first line goes
  std::vector<double> kestrinMs, bareMs;
  std::vector<long> kestrinKb, bareKb;
  for (int i = 0; i < samples; ++i) {
    Sample k = Measure(d, argv[1], dir, list);
    Sample b = Measure(d, argv[2], dir, first);
    kestrinMs.push_back(k.keyToLineMs), kestrinKb.push_back(k.idleKb);
    bareMs.push_back(b.keyToLineMs), bareKb.push_back(b.idleKb);
  }
  double km = Median(kestrinMs), bm = Median(bareMs);
  long kk = Median(kestrinKb), bk = Median(bareKb);
  std::printf("Read key to log line painted (median of %d fresh processes)\n", samples);
  std::printf("  kestrin on the X11 driver  %8.3f ms\n", km);
  std::printf("  bare Xlib line             %8.3f ms\n", bm);
  std::printf("  ratio                      %8.2f\n", bm > 0 ? km / bm : 0.0);
  std::printf("Resident memory, window up and idle (median)\n");
  std::printf("  kestrin on the X11 driver  %8ld kB\n", kk);
  std::printf("  bare Xlib window           %8ld kB\n", bk);
  std::printf("  ratio                      %8.2f\n", bk > 0 ? static_cast<double>(kk) / bk : 0.0);
  XCloseDisplay(d);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::string cleanup = std::string("rm -rf ") + dir;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
