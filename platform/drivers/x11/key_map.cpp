#include "key_map.h"

#include <X11/keysym.h>

#include "win32/code_page.h"
#include "win32/winuser.h"

namespace drivers::x11 {
namespace {

constexpr UINT kVkF1 = 0x70;
constexpr int kFunctionKeys = 12;

struct NamedKey {
  unsigned long keysym;
  UINT vk;
};

// The keypad's keys arrive as their own keysyms when Num Lock is off.
constexpr NamedKey kKeys[] = {
    {XK_Tab, VK_TAB},       {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE}, {XK_BackSpace, VK_BACK},
    {XK_Delete, VK_DELETE}, {XK_KP_Delete, VK_DELETE},
    {XK_Insert, VK_INSERT}, {XK_KP_Insert, VK_INSERT},
    {XK_Home, VK_HOME},     {XK_KP_Home, VK_HOME},
    {XK_End, VK_END},       {XK_KP_End, VK_END},
    {XK_Prior, VK_PRIOR},   {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},     {XK_KP_Next, VK_NEXT},
    {XK_Left, VK_LEFT},     {XK_KP_Left, VK_LEFT},
    {XK_Right, VK_RIGHT},   {XK_KP_Right, VK_RIGHT},
    {XK_Up, VK_UP},         {XK_KP_Up, VK_UP},
    {XK_Down, VK_DOWN},     {XK_KP_Down, VK_DOWN},
};

bool IsModifier(unsigned long keysym) {
  return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) || keysym == XK_Mode_switch ||
         keysym == XK_ISO_Level3_Shift || keysym == XK_Num_Lock;
}

// A letter or digit chord (Ctrl+C, Alt+R) is a key, as the dialog manager takes mnemonics.
UINT ChordKey(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>(keysym);
  return 0;
}

}  // namespace

std::vector<KeyEvent> MapKey(const KeyInput& key) {
  bool shift = key.state & kShiftMask, ctrl = key.state & kControlMask, alt = key.state & kAltMask;
  if (IsModifier(key.keysym)) return {};
  for (const NamedKey& k : kKeys)
    if (k.keysym == key.keysym) return {KeyEvent::Key(k.vk, shift, ctrl, alt)};
  if (key.keysym >= XK_F1 && key.keysym < XK_F1 + kFunctionKeys)
    return {KeyEvent::Key(kVkF1 + static_cast<UINT>(key.keysym - XK_F1), shift, ctrl, alt)};
  if (ctrl || alt) {
    UINT vk = ChordKey(key.keysym);
    if (vk != 0) return {KeyEvent::Key(vk, shift, ctrl, alt)};
    return {};
  }
  // Each character typed as its Windows-1252 byte ('?' where the code page has none, as on the
  // terminal); control characters are keys, and a malformed byte is nothing typed.
  std::vector<KeyEvent> out;
  for (std::string_view rest = key.text; !rest.empty();) {
    win32::Utf8Char c = win32::NextUtf8(rest);
    rest.remove_prefix(c.length);
    bool control = c.ch < 0x20 || (c.ch >= 0x7f && c.ch < 0xa0);
    if (c.valid && !control) out.push_back(KeyEvent::Char(win32::AnsiOf(c.ch)));
  }
  return out;
}

}  // namespace drivers::x11
