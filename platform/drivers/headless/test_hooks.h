// The script's click, beside the tests' hooks (test_hooks.cpp).
#pragma once

namespace drivers {

// A click at the centre of the visible control with this id in the active window; false when
// there is none.
bool ClickControl(int id);

}  // namespace drivers
