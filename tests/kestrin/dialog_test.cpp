// Kestrin's port test dialog on the headless driver and the simulated machine.
#include "kestrin_dlg_client.h"

#include "app_fixture.h"
#include "program_resources.h"
#include "trace.h"

namespace {

enum {
  Read = 101,
  Close = 2,
  Write = 112,
  Address = 103,
  Value = 105,
  Log = 106,
  Byte = 109,
  WordButton = 110,
  DWordButton = 111
};

using Lines = std::vector<std::string>;

class KestrinDialog : public support::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Start();
  }
};

TEST_F(KestrinDialog, StartsWithPort2CAndByteChecked) {
  EXPECT_EQ(Text(Address), "2C");
  EXPECT_EQ(Text(Value), "");
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), Byte), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), WordButton), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), DWordButton), BST_UNCHECKED);
  EXPECT_TRUE(ListLines(Log).empty());
}

TEST_F(KestrinDialog, ReadAtStartReadsAByteFromPort2C) {
  support::TraceReader trace;
  Click(Read);
  EXPECT_EQ(ListLines(Log), (Lines{"In 0x2c, 0xff", "OK"}));
  EXPECT_EQ(trace.Since(), (Lines{"Inport(0x2c) = 0xff", "GetLastState(buf) = 0x0 \"OK\""}));
}

TEST_F(KestrinDialog, WriteOfAValueWiderThanAByteIsLoggedWholeAndRefused) {
  SetText(Value, "1FF");
  support::TraceReader trace;
  Click(Write);
  EXPECT_EQ(ListLines(Log), (Lines{"Out 0x2c, 0x1ff", "Value too wide"}));
  EXPECT_EQ(trace.Since(),
            (Lines{"Outport(0x2c, 0x1ff) = -", "GetLastState(buf) = 0x1 \"Value too wide\""}));
}

// What the address field holds, the width chosen, and the access that follows.
struct ReadCase {
  const char* address;
  int width;  // the button checked, or 0 for none
  const char* call;
  const char* line;
  const char* state;
};

const ReadCase kReadCases[] = {
    {"12345678", Byte, "Inport(0x1234567) = 0xff", "In 0x1234567, 0xff", "Port out of range"},
    {"", Byte, "Inport(0x0) = 0xff", "In 0x0, 0xff", "OK"},
    {"0x378", Byte, "Inport(0x0) = 0xff", "In 0x0, 0xff", "OK"},
    {"379", Byte, "Inport(0x379) = 0xdf", "In 0x379, 0xdf", "OK"},
    {"379", WordButton, "InportW(0x379) = 0xcdf", "In 0x379, 0xcdf", "OK"},
    {"FFFF", WordButton, "InportW(0xffff) = 0xffff", "In 0xffff, 0xffff", "Port out of range"},
    {"378", DWordButton, "InportD(0x378) = 0xff0cdf00", "In 0x378, 0xff0cdf00", "OK"},
    {"378", 0, "InportD(0x378) = 0xff0cdf00", "In 0x378, 0xff0cdf00", "OK"},
};

TEST_F(KestrinDialog, ReadTakesSevenCharactersAndTheCheckedWidth) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string("address \"") + c.address + "\", width " + std::to_string(c.width));
    SendDlgItemMessageA(Dialog(), Log, LB_RESETCONTENT, 0, 0);
    SetText(Address, c.address);
    for (int id : {Byte, WordButton, DWordButton})
      CheckDlgButton(Dialog(), id, id == c.width ? BST_CHECKED : BST_UNCHECKED);

    support::TraceReader trace;
    Click(Read);
    EXPECT_EQ(ListLines(Log), (Lines{c.line, c.state}));
    Lines calls = trace.Since();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], c.call);
  }
}

TEST_F(KestrinDialog, WriteGoesOutAtTheCheckedWidth) {
  SetText(Address, "378");
  SetText(Value, "1234");
  Click(WordButton);
  EXPECT_EQ(IsDlgButtonChecked(Dialog(), Byte), BST_UNCHECKED);

  support::TraceReader trace;
  Click(Write);
  EXPECT_EQ(ListLines(Log), (Lines{"Out 0x378, 0x1234", "OK"}));
  EXPECT_EQ(trace.Since(),
            (Lines{"OutportW(0x378, 0x1234) = -", "GetLastState(buf) = 0x0 \"OK\""}));

  Click(DWordButton);
  SetText(Value, "ABCDEF0");
  support::TraceReader second;
  Click(Write);
  EXPECT_EQ(second.Since().at(0), "OutportD(0x378, 0xabcdef0) = -");
}

TEST_F(KestrinDialog, ReadLeavesTheValueFieldAlone) {
  SetText(Value, "AB");
  Click(Read);
  EXPECT_EQ(Text(Value), "AB");
}

TEST_F(KestrinDialog, EveryPressAddsTwoLinesAtTheEnd) {
  Click(Read);
  SetText(Address, "FFFF");
  Click(WordButton);
  Click(Read);  // fails: the word spans 0x10000
  SetText(Value, "5A");
  SetText(Address, "81");
  Click(Byte);
  Click(Write);
  EXPECT_EQ(ListLines(Log), (Lines{"In 0x2c, 0xff", "OK", "In 0xffff, 0xffff", "Port out of range",
                                   "Out 0x81, 0x5a", "OK"}));
}

// A user's way: Tab to a field (its text is selected), type over it, Enter. Read and Write both
// carry the default-button style; the later one in the template, Write, is the dialog's default.
TEST_F(KestrinDialog, TypedFieldsAndEnterWrite) {
  Key(VK_TAB);  // Read -> Close
  Key(VK_TAB);  // Close -> Write
  Key(VK_TAB);  // Write -> address
  ASSERT_EQ(GetFocus(), Control(Address));
  for (char c : std::string("81")) {
    win32::InputChar(c);
    drivers::RunUntilIdle();
  }
  Key(VK_TAB);  // address -> value
  ASSERT_EQ(GetFocus(), Control(Value));
  for (char c : std::string("7e")) {
    win32::InputChar(c);
    drivers::RunUntilIdle();
  }
  EXPECT_EQ(Text(Address), "81");
  EXPECT_EQ(Text(Value), "7e");
  support::TraceReader trace;
  Key(VK_RETURN);
  EXPECT_EQ(trace.Since().at(0), "Outport(0x81, 0x7e) = -");
  EXPECT_EQ(ListLines(Log), (Lines{"Out 0x81, 0x7e", "OK"}));
}

TEST_F(KestrinDialog, CloseEndsTheProgram) {
  HWND frame = Frame()->GetHandle();
  Click(Close);
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit |= msg.message == WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_FALSE(IsWindow(frame));
}

TEST(KestrinResources, DialogIconAndVersionBlock) {
  support::ExpectProgramResources("Kestrin", 13);
}

}  // namespace
