// The terminal's bottom line, below the desktop: which machine the ports are on and the keys that
// matter in the focused window now. Built from plain facts, so it is tested without a terminal.
#pragma once

#include <string>

#include "drivers/machine_name.h"

namespace drivers::terminal {

struct StatusFacts {
  std::string machine;        // MachineName()
  std::string enter;          // the label of the button Enter presses; empty when none
  bool enterIsFocus = false;  // the focused push button: Space presses it too
  bool spaceToggles = false;  // a check box or radio button has the focus
  bool inList = false;        // a list box has the focus
  bool hasList = false;       // the focused window holds a list box
};

using drivers::MachineName;  // drivers/machine_name.h

// The line, at most `cols` characters (code points) long; what does not fit is left off, the
// least needed first.
std::string StatusLine(const StatusFacts& facts, int cols);

// A button's label as it reads: the '&' of its mnemonic gone ("&&" is one '&').
std::string LabelText(const std::string& text);

}  // namespace drivers::terminal
