// A fixture for tests on the headless driver: installs a fresh 80x24 driver and, afterwards,
// destroys every top-level window and empties the queue, so tests do not see each other's windows.
#pragma once

#include <gtest/gtest.h>

#include "controls/standard_controls.h"
#include "drivers/headless.h"
#include "drivers/headless_test_hooks.h"
#include "win32/driver.h"
#include "win32/winuser.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::RegisterStandardControls();
    win32::SetDriver(&driver);
  }

  void TearDown() override {
    while (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
      if (!DestroyWindow(top)) break;
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    win32::SetDriver(nullptr);
  }

  // Runs the queue until it is empty (and so paints).
  void Pump() { drivers::RunUntilIdle(); }

  drivers::HeadlessDriver driver;
};
