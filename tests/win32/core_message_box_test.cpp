// MessageBoxA: recorded and answered by the headless driver, or shown as a modal box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"

namespace {

// A driver that leaves the box to the core and answers it with a key once it shows.
class KeyAnsweringDriver : public drivers::HeadlessDriver {
 public:
  bool AnswerMessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) override { return false; }
  bool WaitForInput(int timeoutMs) override {
    if (key && !sent && timeoutMs != 0) {  // the loop is idle: the box is up and painted
      sent = true;
      screen = ScreenText();
      ownerEnabled = IsWindowEnabled(owner);
      active = GetActiveWindow();
      win32::InputKey(key);
      return true;
    }
    return HeadlessDriver::WaitForInput(timeoutMs);
  }
  UINT key = 0;
  bool sent = false;
  HWND owner = nullptr;
  std::string screen;
  BOOL ownerEnabled = TRUE;
  HWND active = nullptr;
};

class MessageBoxTest : public HeadlessTest {
 protected:
  HWND Owner() {
    return CreateWindowExA(0, "Static", "Kestrin Sample", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           560, 320, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(MessageBoxTest, HeadlessDriverRecordsAndAnswersWithTheOnlyButton) {
  HWND owner = Owner();
  EXPECT_EQ(MessageBoxA(owner, "Port failed", nullptr, MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Ask", MB_YESNO), IDYES);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  const auto& box = driver.MessageBoxes()[0];
  EXPECT_EQ(box.owner, owner);
  EXPECT_EQ(box.text, "Port failed");
  EXPECT_EQ(box.caption, "Error");  // a null caption is "Error", as on Windows
  EXPECT_EQ(box.type, 16u);
  EXPECT_EQ(driver.MessageBoxes()[1].caption, "Ask");
}

TEST_F(MessageBoxTest, ShownBoxIsModalOverItsOwnerAndKeysDismissIt) {
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    KeyAnsweringDriver keys;
    win32::SetDriver(&keys);
    HWND owner = Owner();
    keys.owner = owner;
    keys.key = key;
    EXPECT_EQ(MessageBoxA(owner, "The port could not be read.", nullptr, MB_OK | MB_ICONSTOP),
              IDOK);
    EXPECT_TRUE(keys.sent);
    EXPECT_FALSE(keys.ownerEnabled);
    EXPECT_NE(keys.active, owner);
    EXPECT_NE(keys.screen.find("(X)"), std::string::npos) << keys.screen;
    EXPECT_NE(keys.screen.find("The port could not be read."), std::string::npos) << keys.screen;
    EXPECT_NE(keys.screen.find(" Error "), std::string::npos) << keys.screen;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
    win32::SetDriver(&driver);
  }
}

TEST_F(MessageBoxTest, LongTextIsWrappedToFitTheScreen) {
  KeyAnsweringDriver keys;
  win32::SetDriver(&keys);
  keys.key = VK_RETURN;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  MessageBoxA(nullptr, text.c_str(), "Wrap", MB_OK);
  win32::SetDriver(&driver);
  EXPECT_NE(keys.screen.find("word0 word1"), std::string::npos) << keys.screen;
  EXPECT_NE(keys.screen.find("word29"), std::string::npos) << keys.screen;
}

// A box opened in a terminal too small for it squeezes its text but never draws its button over
// it; once the screen grows the box is laid out again and shows its text whole.
class ResizingDriver : public drivers::HeadlessDriver {
 public:
  ResizingDriver() : HeadlessDriver(20, 5) {}
  bool AnswerMessageBox(HWND, LPCSTR, LPCSTR, UINT, int*) override { return false; }
  bool WaitForInput(int timeoutMs) override {
    if (timeoutMs == 0) return HeadlessDriver::WaitForInput(timeoutMs);
    screens.push_back(ScreenText());
    if (screens.size() == 1) {
      Grid().Resize(80, 24);
      win32::InputResize(ScreenSize());
    } else {
      win32::InputKey(VK_RETURN);
    }
    return true;
  }
  std::vector<std::string> screens;
};

TEST_F(MessageBoxTest, BoxInATinyScreenKeepsTextAndButtonApartAndRefitsWhenItGrows) {
  ResizingDriver small;
  win32::SetDriver(&small);
  const char* text = "Fast mode is designed for Windows NT/2000/XP, not Windows 95/98/Me.";
  EXPECT_EQ(MessageBoxA(nullptr, text, "Zorvane Sample", MB_OK | MB_ICONSTOP), IDOK);
  win32::SetDriver(&driver);
  ASSERT_EQ(small.screens.size(), 2u);
  const std::string& tiny = small.screens[0];
  size_t ok = tiny.find("[>OK<]");
  ASSERT_NE(ok, std::string::npos) << tiny;
  size_t from = tiny.rfind('\n', ok) + 1;
  std::string row = tiny.substr(from, tiny.find('\n', ok) - from);
  row.erase(row.find("[>OK<]"), 6);
  EXPECT_EQ(row.find_first_not_of(" \xE2\x95\x91"), std::string::npos) << tiny;  // blanks and ║
  const std::string& grown = small.screens[1];
  EXPECT_NE(grown.find("(X) Fast mode is designed for Windows NT/2000/XP, not Windows"),
            std::string::npos)
      << grown;
  EXPECT_NE(grown.find("95/98/Me."), std::string::npos) << grown;
  EXPECT_NE(grown.find("[>OK<]"), std::string::npos) << grown;
}

}  // namespace
