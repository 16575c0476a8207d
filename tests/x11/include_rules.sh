#!/usr/bin/env bash
# The X11 driver speaks X and never curses; the window core, the controls and the process entry
# (which loads the driver's module) never see X; nor do the rooms the drivers share.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
if grep -rnE '#include *[<"](n?curses|ncursesw/|term\.h)' "$root/platform/drivers/x11"; then
  echo "the X11 driver includes curses"; status=1
fi
if grep -rnE '#include *[<"]X11/' "$root/platform/win32" "$root/platform/owl" "$root/platform/entry"; then
  echo "the window core, the controls, the class library or the process entry include an X header"
  status=1
fi
if grep -rnE '#include *[<"](X11/|n?curses|ncursesw/|term\.h)' "$root/platform/drivers/common"; then
  echo "the drivers' shared rooms (cells, pixels) include a display's headers"; status=1
fi
exit $status
