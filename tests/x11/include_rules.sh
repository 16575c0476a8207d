#!/usr/bin/env bash
# The X11 driver speaks X and never curses; the window core and the controls never see X.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
status=0
if grep -rnE '#include *[<"](n?curses|ncursesw/|term\.h)' "$root/platform/drivers/x11"; then
  echo "the X11 driver includes curses"; status=1
fi
if grep -rnE '#include *[<"]X11/' "$root/platform/win32" "$root/platform/owl"; then
  echo "the window core, the controls or the class library include an X header"; status=1
fi
exit $status
