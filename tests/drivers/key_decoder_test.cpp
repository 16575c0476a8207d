#include "key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/winuser.h"

namespace drivers::terminal {
namespace {

using R = TermRead;
using E = TermEvent;

std::vector<R> Chars(std::u32string_view s) {
  std::vector<R> r;
  for (char32_t c : s) r.push_back(R::Char(c));
  return r;
}

std::vector<R> Join(std::vector<R> a, const std::vector<R>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Show(const std::vector<E>& events) {
  std::string s;
  for (const E& e : events) {
    s += "{" + std::to_string(static_cast<int>(e.kind)) + " vk=" + std::to_string(e.vk) +
         (e.shift ? " shift" : "") + " ch=" + std::to_string(e.ch) +
         " msg=" + std::to_string(e.message) + " at=" + std::to_string(e.col) + "," +
         std::to_string(e.row) + " wheel=" + std::to_string(e.wheel) + (e.ctrl ? " ctrl" : "") +
         (e.alt ? " alt" : "") + (e.text.empty() ? "" : " text=" + e.text) + "} ";
  }
  return s;
}

struct Case {
  const char* name;
  std::vector<R> reads;
  std::vector<E> events;
};

TEST(KeyDecoder, Table) {
  const Case cases[] = {
      {"printable text", Chars(U"2C f"), {E::Char('2'), E::Char('C'), E::Char(' '), E::Char('f')}},
      {"tab, cr and lf", Chars(U"\t\r\n"), {E::Key(VK_TAB), E::Key(VK_RETURN), E::Key(VK_RETURN)}},
      {"three kinds of backspace",
       Join(Chars(U"\x7f\b"), {R::Key(TermKey::Backspace)}),
       {E::Key(VK_BACK), E::Key(VK_BACK), E::Key(VK_BACK)}},
      {"control characters dropped", Chars(U"\x01\x11\x1f"), {}},
      {"Windows-1252 bytes",
       Chars(U"é€ÿ\u00a0"),
       {E::Char('\xe9'), E::Char('\x80'), E::Char('\xff'), E::Char('\xa0')}},
      {"outside Windows-1252 is '?'",
       Chars(U"─Ж\U0001F600x"),
       {E::Char('?'), E::Char('?'), E::Char('?'), E::Char('x')}},
      {"C1 controls dropped", Chars(U"\u0085\u009f"), {}},
      {"lone Esc", Chars(U"\x1b"), {E::Key(VK_ESCAPE)}},
      {"the edit's Ctrl keys",
       Chars(U"\x03\x16\x18\x1a"),
       {E::Chord('C', false, true, false), E::Chord('V', false, true, false),
        E::Chord('X', false, true, false), E::Chord('Z', false, true, false)}},
      {"Alt+Backspace",
       Join(Chars(U"\x1b\x7f\x1b"), {R::Key(TermKey::Backspace)}),
       {E::Chord(VK_BACK, false, false, true), E::Chord(VK_BACK, false, false, true)}},
      {"clipboard keys by name",
       {R::Key(TermKey::ShiftInsert), R::Key(TermKey::ShiftDelete), R::Key(TermKey::CtrlInsert)},
       {E::Key(VK_INSERT, true), E::Key(VK_DELETE, true), E::Chord(VK_INSERT, false, true, false)}},
      {"clipboard keys the description lacks",
       Chars(U"\x1b[2;2~\x1b[3;2~\x1b[2;5~"),
       {E::Key(VK_INSERT, true), E::Key(VK_DELETE, true), E::Chord(VK_INSERT, false, true, false)}},
      {"a paste in the code page", {R::Paste(U"2C\r\nЖé")}, {E::Paste("2C\r\n?\xe9")}},
      {"an empty paste", {R::Paste(U"")}, {}},
      {"a drag", {R::Mouse(3, 1, kLeftDrag)}, {E::Mouse(WM_MOUSEMOVE, 3, 1)}},
      {"two Esc", Chars(U"\x1b\x1b"), {E::Key(VK_ESCAPE), E::Key(VK_ESCAPE)}},
      {"Esc then F4 is Alt+F4", Join(Chars(U"\x1b"), {R::Key(TermKey::Function, 4)}), {E::Close()}},
      {"kf52 is Alt+F4", {R::Key(TermKey::Function, 52)}, {E::Close()}},
      {"plain F4 does nothing", {R::Key(TermKey::Function, 4)}, {}},
      {"Alt chord dropped", Chars(U"\x1bxa"), {E::Char('a')}},
      {"raw Alt+F4 sequence", Chars(U"\x1b[1;3S"), {E::Close()}},
      {"raw back-tab sequence", Chars(U"\x1b[Z"), {E::Key(VK_TAB, true)}},
      {"unknown sequence not typed", Chars(U"\x1b[1;5Pz"), {E::Char('z')}},
      {"unfinished sequence dropped", Chars(U"\x1b[12"), {}},
      {"back-tab key", {R::Key(TermKey::BackTab)}, {E::Key(VK_TAB, true)}},
      {"editing and moving keys",
       {R::Key(TermKey::Home), R::Key(TermKey::End), R::Key(TermKey::Left), R::Key(TermKey::Right),
        R::Key(TermKey::Up), R::Key(TermKey::Down), R::Key(TermKey::Delete),
        R::Key(TermKey::PageUp), R::Key(TermKey::PageDown), R::Key(TermKey::Enter)},
       {E::Key(VK_HOME), E::Key(VK_END), E::Key(VK_LEFT), E::Key(VK_RIGHT), E::Key(VK_UP),
        E::Key(VK_DOWN), E::Key(VK_DELETE), E::Key(VK_PRIOR), E::Key(VK_NEXT), E::Key(VK_RETURN)}},
      {"shifted moves",
       {R::Key(TermKey::ShiftLeft), R::Key(TermKey::ShiftEnd)},
       {E::Key(VK_LEFT, true), E::Key(VK_END, true)}},
      {"resize", {R::Key(TermKey::Resize)}, {E::Resize()}},
      {"unknown key dropped", {R::Key(TermKey::Other), R::Key(TermKey::Function, 1)}, {}},
      {"press and release",
       {R::Mouse(3, 4, kLeftDown), R::Mouse(3, 4, kLeftUp)},
       {E::Mouse(WM_LBUTTONDOWN, 3, 4), E::Mouse(WM_LBUTTONUP, 3, 4)}},
      {"click",
       {R::Mouse(1, 2, kLeftClick)},
       {E::Mouse(WM_LBUTTONDOWN, 1, 2), E::Mouse(WM_LBUTTONUP, 1, 2)}},
      {"double click as Windows orders it",
       {R::Mouse(0, 0, kLeftDouble)},
       {E::Mouse(WM_LBUTTONDOWN, 0, 0), E::Mouse(WM_LBUTTONUP, 0, 0),
        E::Mouse(WM_LBUTTONDBLCLK, 0, 0), E::Mouse(WM_LBUTTONUP, 0, 0)}},
      {"wheel",
       {R::Mouse(5, 6, kWheelUp), R::Mouse(5, 6, kWheelDown)},
       {E::Mouse(WM_MOUSEWHEEL, 5, 6, WHEEL_DELTA), E::Mouse(WM_MOUSEWHEEL, 5, 6, -WHEEL_DELTA)}},
      {"Esc before a mouse report is a key",
       Join(Chars(U"\x1b"), {R::Mouse(0, 0, kLeftDown)}),
       {E::Key(VK_ESCAPE), E::Mouse(WM_LBUTTONDOWN, 0, 0)}},
  };
  for (const Case& c : cases) {
    std::vector<E> got = Decode(c.reads);
    EXPECT_EQ(got, c.events) << c.name << ": got " << Show(got) << "\n wanted " << Show(c.events);
  }
}

}  // namespace
}  // namespace drivers::terminal
