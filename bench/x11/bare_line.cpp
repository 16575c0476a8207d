// The floor the X11 driver is measured against: a bare Xlib window that draws one line of text
// each time a key is pressed, and nothing else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bare_line: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 394, 254, 0, BlackPixel(d, screen),
                                 WhitePixel(d, screen));
  long pid = getpid();
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XInternAtom(d, "CARDINAL", False), 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  XSelectInput(d, w, KeyPressMask | ExposureMask);
  XMapWindow(d, w);
  GC gc = DefaultGC(d, screen);
  // The font loaded now, not on the first key: the program is ready before it is timed.
  if (XFontStruct* font = XLoadQueryFont(d, "fixed")) XSetFont(d, gc, font->fid);
  const char* line = "In 0x2c, 0xff";
  int lines = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != KeyPress) continue;
    int y = 20 + 14 * (lines++ % 16);
    XDrawString(d, w, gc, 10, y, line, static_cast<int>(std::strlen(line)));
    XFlush(d);
  }
}
