#include "key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "win32/winuser.h"

namespace drivers::x11 {
namespace {

struct KeyCase {
  const char* name;
  KeyInput in;
  std::vector<KeyEvent> out;
};

KeyEvent K(UINT vk, bool shift = false, bool ctrl = false, bool alt = false) {
  return KeyEvent::Key(vk, shift, ctrl, alt);
}
KeyEvent C(char c) { return KeyEvent::Char(c); }

TEST(KeyMap, KeysAndTextAsTheCoreTakesThem) {
  const KeyCase cases[] = {
      {"tab", {XK_Tab, 0, "\t"}, {K(VK_TAB)}},
      {"shift tab", {XK_ISO_Left_Tab, kShiftMask, ""}, {K(VK_TAB, true)}},
      {"enter", {XK_Return, 0, "\r"}, {K(VK_RETURN)}},
      {"keypad enter", {XK_KP_Enter, 0, "\r"}, {K(VK_RETURN)}},
      {"escape", {XK_Escape, 0, "\x1b"}, {K(VK_ESCAPE)}},
      {"backspace", {XK_BackSpace, 0, "\b"}, {K(VK_BACK)}},
      {"delete", {XK_Delete, 0, "\x7f"}, {K(VK_DELETE)}},
      {"keypad home without num lock", {XK_KP_Home, 0, ""}, {K(VK_HOME)}},
      {"shift end", {XK_End, kShiftMask, ""}, {K(VK_END, true)}},
      {"page down", {XK_Next, 0, ""}, {K(VK_NEXT)}},
      {"arrows", {XK_Down, 0, ""}, {K(VK_DOWN)}},
      {"alt f4", {XK_F4, kAltMask, ""}, {K(VK_F4, false, false, true)}},
      {"f1", {XK_F1, 0, ""}, {K(0x70)}},
      {"letter", {XK_a, 0, "a"}, {C('a')}},
      {"capital", {XK_A, kShiftMask, "A"}, {C('A')}},
      {"digit", {XK_3, 0, "3"}, {C('3')}},
      {"space", {XK_space, 0, " "}, {C(' ')}},
      {"keypad digit with num lock", {XK_KP_7, 0, "7"}, {C('7')}},
      {"latin-1 letter", {XK_eacute, 0, "\xc3\xa9"}, {C('\xe9')}},
      {"euro sign in the code page's high half", {XK_EuroSign, 0, "\xe2\x82\xac"}, {C('\x80')}},
      {"a script the code page lacks, as on the terminal", {0x1000416, 0, "\xd0\x96"}, {C('?')}},
      {"a C1 control is no character", {XK_VoidSymbol, 0, "\xc2\x80"}, {}},
      {"a malformed byte is nothing typed",
       {XK_VoidSymbol, 0,
        "\xc3"
        "A"},
       {C('A')}},
      {"an input method's two characters", {XK_VoidSymbol, 0, "ab"}, {C('a'), C('b')}},
      {"ctrl c is a key", {XK_c, kControlMask, "\x03"}, {K('C', false, true)}},
      {"alt r is a mnemonic", {XK_r, kAltMask, "r"}, {K('R', false, false, true)}},
      {"ctrl with punctuation is nothing", {XK_comma, kControlMask, ","}, {}},
      {"shift alone", {XK_Shift_L, 0, ""}, {}},
      {"num lock alone", {XK_Num_Lock, 0, ""}, {}},
      {"a dead key", {XK_dead_acute, 0, ""}, {}},
      {"control character typed without ctrl", {XK_VoidSymbol, 0, "\x01"}, {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(MapKey(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace drivers::x11
