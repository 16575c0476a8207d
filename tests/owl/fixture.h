// What the class-library tests share: a module with a dialog template and an icon, and a driver
// that records message boxes and ends a loop that would otherwise wait for input forever.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <owl/applicat.h>
#include <owl/decframe.h>
#include <owl/dialog.h>

#include "win32/driver.h"

namespace owltest {

// Three images: 32x32 16 colours, 32x32 monochrome, 16x16 16 colours.
const std::vector<unsigned char>& IcoBytes();

// Dialog 2000: a caption, pop-up and modal frame like the programs' own; an OK button (1), a
// Cancel button (2), a push button 101 and a static 102.
constexpr int kDialog = 2000;
constexpr int kIcon = 1001;
HINSTANCE Resources();

struct Box {
  std::string text;
  std::string caption;
  UINT type;
};

class RecordingDriver : public win32::Driver {
 public:
  bool AnswerMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT type, int* result) override {
    boxes.push_back({text ? text : "", caption ? caption : "", type});
    *result = IDOK;
    return true;
  }
  // Nothing will come: a blocking wait would hang, so say so and end the loop.
  bool WaitForInput(int timeoutMs) override {
    if (timeoutMs >= 0) return false;
    ADD_FAILURE() << "the message loop waited for input";
    PostQuitMessage(99);
    return false;
  }
  std::vector<Box> boxes;
};

// Sets the recording driver and a module on the test resources for each test.
class OwlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RecordingDriver driver;
  TModule* module = nullptr;
  std::vector<std::string> log;
};

}  // namespace owltest
