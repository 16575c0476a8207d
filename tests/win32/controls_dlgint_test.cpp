// GetDlgItemInt and SetDlgItemInt over an edit field.
#include "controls_fixture.h"

namespace controls_test {
namespace {

using DlgIntTest = ControlsTest;

TEST_F(DlgIntTest, ReadsNumbersAsWindowsDoes) {
  Make(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 0, 0, 20, 1, 104);
  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  const Case cases[] = {
      {"200", TRUE, 200, TRUE},
      {"378", TRUE, 378, TRUE},
      {"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},
      {"abc", TRUE, 0, FALSE},
      {"", TRUE, 0, FALSE},
      {" 12", TRUE, 12, TRUE},
      {"   -0", TRUE, 0, TRUE},
      {"12a", TRUE, 0, FALSE},
      {"12 ", TRUE, 0, FALSE},
      {"+12", TRUE, 0, FALSE},
      {"-", TRUE, 0, FALSE},
      {"- 1", TRUE, 0, FALSE},
      {"0x2C", FALSE, 0, FALSE},
      {"\t1", TRUE, 0, FALSE},
      {"2147483647", TRUE, 2147483647u, TRUE},
      {"2147483648", TRUE, 0, FALSE},
      {"-2147483648", TRUE, 0x80000000u, TRUE},
      {"-2147483649", TRUE, 0, FALSE},
      {"2147483648", FALSE, 2147483648u, TRUE},
      {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
      {"00000000000000000042", TRUE, 42, TRUE},
      {"99999999999999999999", FALSE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SetDlgItemTextA(parent_, 104, c.text);
    BOOL translated = 7;
    EXPECT_EQ(c.value, GetDlgItemInt(parent_, 104, &translated, c.isSigned))
        << '"' << c.text << "\" signed " << c.isSigned;
    EXPECT_EQ(c.translated, translated) << '"' << c.text << "\" signed " << c.isSigned;
    EXPECT_EQ(c.value, GetDlgItemInt(parent_, 104, nullptr, c.isSigned));
  }
  BOOL translated = TRUE;
  EXPECT_EQ(0u, GetDlgItemInt(parent_, 999, &translated, TRUE));
  EXPECT_FALSE(translated);
}

TEST_F(DlgIntTest, WritesSignedAndUnsigned) {
  HWND field = Make(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 0, 0, 20, 1, 104);
  EXPECT_TRUE(SetDlgItemInt(parent_, 104, static_cast<UINT>(-5), TRUE));
  EXPECT_EQ("-5", Text(field));
  EXPECT_TRUE(SetDlgItemInt(parent_, 104, static_cast<UINT>(-5), FALSE));
  EXPECT_EQ("4294967291", Text(field));
  EXPECT_FALSE(SetDlgItemInt(parent_, 999, 1, TRUE));
}

}  // namespace
}  // namespace controls_test
