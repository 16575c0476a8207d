// The clipboard shared with the other programs on the display, as X shares it (ICCCM): the core's
// clipboard is the CLIPBOARD selection, the text the user selected last is PRIMARY. The driver
// owns a selection from the moment the core has new text for it, answers other programs' requests
// for it (TARGETS, UTF8_STRING, STRING, TEXT), and asks the owner for its text when the core
// pastes. The programs' text is Windows-1252; what it lacks arrives as '?', and what Latin-1
// lacks leaves as '?' to a program that asks for STRING.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "win32/clipboard.h"
#include "x_display.h"

namespace drivers::x11 {

class SelectionShare {
 public:
  explicit SelectionShare(XDisplay& x);
  ~SelectionShare();
  SelectionShare(const SelectionShare&) = delete;
  SelectionShare& operator=(const SelectionShare&) = delete;

  // The core has new text (Windows-1252) for `which`: the driver owns the selection from `time`,
  // the server time of the user's action.
  void Offer(win32::Clipboard which, std::string_view text, Time time);
  // The text of `which` as its owner gives it, converted to Windows-1252; false while the driver
  // owns it itself (the core's own copy is the text). Waits for the owner's answer at most a
  // second, handling no other event meanwhile (they stay queued).
  bool Fetch(win32::Clipboard which, Time time, std::string* text);
  // A selection event for the driver's window: answered, and true.
  bool Handle(const XEvent& e);

 private:
  int Index(Atom selection) const;
  void Answer(const XSelectionRequestEvent& request);
  bool Convert(const XSelectionRequestEvent& request, Atom target, Atom property);
  bool Await(Atom selection, XSelectionEvent* notify);
  bool ReadReply(Atom* type, std::string* bytes);

  XDisplay& x_;
  Window window_;
  Atom selection_[2];  // CLIPBOARD and PRIMARY, by win32::Clipboard
  Atom targets_, timestamp_, text_, string_, utf8_, incr_, property_;
  std::string held_[2];  // what the driver offers, Windows-1252
  bool owned_[2] = {false, false};
  Time since_[2] = {CurrentTime, CurrentTime};
};

}  // namespace drivers::x11
