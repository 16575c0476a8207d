// The main window says which machine its ports are on, as the terminal's bottom line does: a
// strip along the bottom of the client area, in the room the frame window leaves below its
// dialog, drawn by the driver over whatever the core painted there. The title, the styles and the
// controls stay as the programs make them.
#include "classic_look.h"
#include "drivers/machine_name.h"
#include "pixel_rect.h"
#include "x11_driver.h"

namespace drivers::x11 {
namespace {

// A window the programs show as their main window: not owned, not a dialog frame of its own.
bool IsMainFrame(const win32::TopWindowState& s) {
  return !s.owner && (s.style & WS_CAPTION) == WS_CAPTION && !(s.style & DS_MODALFRAME);
}

}  // namespace

void X11Driver::PortMachine(const char* backend, const char* machineFile, const char* chosen) {
  machine_ = MachineName(backend, machineFile, chosen);
}

RECT X11Driver::MachineStrip(TopWindow& t) const {
  if (machine_.empty() || !IsMainFrame(t.Reported())) return {};
  pixel::PixelSurface& s = t.Buffer();
  if (!t.FirstHeight()) t.FirstHeight() = s.Height();
  // Sized smaller than the program made it, the window has no room below its dialog.
  if (s.Height() < t.FirstHeight()) return {};
  int height = font_->Height() + 4;
  return {0, s.Height() - height, s.Width(), s.Height()};
}

// Redrawn whenever the core painted any of it since the window was last shown, so it is never
// seen half covered.
void X11Driver::DrawMachineStrip(TopWindow& t) {
  RECT strip = MachineStrip(t);
  if (pixel::Empty(strip)) return;
  pixel::PixelSurface& s = t.Buffer();
  RECT changed = s.TakeChanged();
  s.Touch(changed);
  if (pixel::Empty(pixel::Intersect(changed, strip))) return;
  RECT clip = s.Clip();
  s.SetClip({0, 0, s.Width(), s.Height()});
  s.Fill(strip, pixel::Shade::Face);
  s.HLine(strip.left, strip.right, strip.top, pixel::Shade::DarkGrey);
  s.HLine(strip.left, strip.right, strip.top + 1, pixel::Shade::White);
  RECT text{strip.left + 4, strip.top + 2, strip.right - 4, strip.bottom};
  pixel::ClassicLook(s, *font_).Label(text, machine_, pixel::TextAlign::Left, false,
                                      pixel::Shade::DarkGrey);
  s.SetClip(clip);
}

}  // namespace drivers::x11
