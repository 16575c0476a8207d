// Static text on the headless screen.
#include "controls_fixture.h"

namespace controls_test {
namespace {

using StaticTest = ControlsTest;

TEST_F(StaticTest, AlignsWithinItsCellsAndCutsAtTheRightEdge) {
  struct Case {
    DWORD style;
    const char* text;
    const char* shown;  // the control's ten cells, then one beyond
  };
  const Case cases[] = {
      {SS_LEFT, "Port", "Port       "},    {SS_CENTER, "Port", "   Port    "},
      {SS_RIGHT, "Port", "      Port "},   {SS_LEFT, "Port Address(Hex):", "Port Addre "},
      {SS_LEFT, "&Times:", "Times:     "}, {SS_LEFT | SS_NOPREFIX, "&Times:", "&Times:    "},
  };
  for (const Case& c : cases) {
    HWND label = Make(WC_STATICA, c.text, c.style, 5, 1, 10, 1);
    EXPECT_EQ(c.shown, Cells(5, 1, 11)) << c.text;
    EXPECT_EQ(DLGC_STATIC, SendMessageA(label, WM_GETDLGCODE, 0, 0));
    DestroyWindow(label);
    Row(1);
  }
}

// The label's rectangle runs under the field beside it, as "Output(Hex):" does in the port
// tester; the label paints its text only, so the field stays whole, whichever repaints last.
TEST_F(StaticTest, PaintsOnlyItsTextOverANeighbour) {
  HWND label = Make(WC_STATICA, "Output(Hex):", SS_LEFT, 0, 1, 20, 1, 104);
  HWND field = Make(WC_EDITA, "1ff", WS_BORDER, 14, 1, 6, 1, 105);
  EXPECT_EQ("Output(Hex):  1ff", Row(1));
  InvalidateRect(label, nullptr, TRUE);
  EXPECT_EQ("Output(Hex):  1ff", Row(1));
  EXPECT_EQ(win32::Tone::Field, ToneAt(19, 1));
  (void)field;
}

// A shorter text clears what the longer one left; the new text shows at once.
TEST_F(StaticTest, RepaintsOnSetText) {
  HWND result = Make(WC_STATICA, "Click \"Normal Mode\" button to test!", SS_LEFT, 0, 2, 40, 1);
  EXPECT_EQ("Click \"Normal Mode\" button to test!", Row(2));
  SetWindowTextA(result, "Normal mode time cost: 3ms");
  EXPECT_EQ("Normal mode time cost: 3ms", Row(2));
  EXPECT_EQ("Normal mode time cost: 3ms", Text(result));
}

}  // namespace
}  // namespace controls_test
