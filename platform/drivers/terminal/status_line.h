// The terminal's bottom line, below the desktop: which machine the ports are on and the keys that
// matter in the focused window now. Built from plain facts, so it is tested without a terminal.
#pragma once

#include <string>

namespace drivers::terminal {

struct StatusFacts {
  std::string machine;        // MachineName()
  std::string enter;          // the label of the button Enter presses; empty when none
  bool enterIsFocus = false;  // the focused push button: Space presses it too
  bool spaceToggles = false;  // a check box or radio button has the focus
  bool inList = false;        // a list box has the focus
  bool hasList = false;       // the focused window holds a list box
};

// "simulated machine", with the machine file's name when one is given; "real ports"; "ports
// through the broker" when the setting asks for it or the library chose it (`chosen`, what
// trevolo_backend_name says, where it was asked); or what the backend setting names when it is
// none of these.
std::string MachineName(const char* backend, const char* machineFile, const char* chosen = nullptr);

// The line, at most `cols` characters (code points) long; what does not fit is left off, the
// least needed first.
std::string StatusLine(const StatusFacts& facts, int cols);

// A button's label as it reads: the '&' of its mnemonic gone ("&&" is one '&').
std::string LabelText(const std::string& text);

}  // namespace drivers::terminal
