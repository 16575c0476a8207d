#include "input_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drivers::terminal {
namespace {

// What an xterm-like description names, with a Home whose sequence begins another key's.
std::vector<KeySequence> Keys() {
  return {{"\x1bOA", TermKey::Up},
          {"\x1bOD", TermKey::Left},
          {"\x7f", TermKey::Backspace},
          {"\x1bOM", TermKey::Enter},
          {"\x1b[1~", TermKey::Home},
          {"\x1b[1;2D", TermKey::ShiftLeft},
          {"\x1bOP", TermKey::Function, 1},
          {"\x1bOS", TermKey::Function, 4},
          {"", TermKey::Insert}};
}

std::string Show(const std::vector<TermRead>& reads) {
  std::string s;
  for (const TermRead& r : reads) {
    switch (r.kind) {
      case TermRead::Kind::Char: s += "c" + std::to_string(r.ch); break;
      case TermRead::Kind::Key:
        s += "k" + std::to_string(static_cast<int>(r.key)) +
             (r.key == TermKey::Function ? "f" + std::to_string(r.fn) : "");
        break;
      case TermRead::Kind::Mouse:
        s += "m" + std::to_string(r.col) + "," + std::to_string(r.row) + "b" +
             std::to_string(r.buttons);
        break;
      case TermRead::Kind::Paste:
        s += "p[";
        for (char32_t c : r.text) s += std::to_string(c) + ",";
        s += "]";
        break;
    }
    s += " ";
  }
  return s;
}

std::string Chars(std::u32string_view text) {
  std::vector<TermRead> r;
  for (char32_t c : text) r.push_back(TermRead::Char(c));
  return Show(r);
}
std::string K(TermKey k, int fn = 0) { return Show({TermRead::Key(k, fn)}); }
std::string P(std::u32string text) { return Show({TermRead::Paste(std::move(text))}); }
std::string M(int col, int row, unsigned buttons) {
  return Show({TermRead::Mouse(col, row, buttons)});
}

std::string Old(unsigned code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

struct Case {
  const char* name;
  std::vector<std::string> feeds;  // one read each
  bool holds;                      // something is held after the last read, for the escape delay
  std::string expected;            // once the escape delay has passed
  bool mouse = true;
  bool unicode = true;
};

TEST(InputParser, Table) {
  const Case cases[] = {
      {"typed text and controls", {"2c\r\t\x0c"}, false, Chars(U"2c\r\t\x0c")},
      {"a key's whole sequence", {"\x1bOAx"}, false, K(TermKey::Up) + Chars(U"x")},
      {"a one-byte key",
       {"\x7f"
        "a"},
       false,
       K(TermKey::Backspace) + Chars(U"a")},
      {"a sequence cut between reads", {"\x1bO", "A"}, false, K(TermKey::Up)},
      {"a lone Esc waits, then is Esc", {"\x1b"}, true, Chars(U"\x1b")},
      {"Esc then a letter", {"\x1bx"}, false, Chars(U"\x1bx")},
      {"Esc before a key", {"\x1b\x1bOS"}, false, Chars(U"\x1b") + K(TermKey::Function, 4)},
      {"the longest sequence wins",
       {"\x1b[1;2D\x1b[1~"},
       false,
       K(TermKey::ShiftLeft) + K(TermKey::Home)},
      {"a prefix of two keys waits", {"\x1b[1"}, true, Chars(U"\x1b[1")},
      {"no key after all", {"\x1b[1;5"}, false, Chars(U"\x1b[1;5")},
      {"press and release",
       {"\x1b[<0;5;3M\x1b[<0;5;3m"},
       false,
       M(4, 2, kLeftDown) + M(4, 2, kLeftUp)},
      {"a report cut between reads", {"\x1b[<0;1", "0;2M"}, false, M(9, 1, kLeftDown)},
      {"wheel, motion and other buttons",
       {"\x1b[<64;1;1M\x1b[<65;2;1M\x1b[<32;2;2M\x1b[<2;1;1M\x1b[<4;3;3M\x1b[<128;1;1M"},
       false,
       M(0, 0, kWheelUp) + M(1, 0, kWheelDown) + M(1, 1, kLeftDrag) + M(2, 2, kLeftDown)},
      {"motion without the left button", {"\x1b[<33;1;1M\x1b[<35;2;2M\x1b[<32;3;3m"}, false, ""},
      {"an older drag", {Old(32, 3, 1) + Old(35, 1, 1)}, false, M(3, 1, kLeftDrag)},
      {"a bracketed paste is text, line breaks too",
       {"\x1b[200~2C\r\nRead\x1b[201~x"},
       false,
       P(U"2C\r\nRead") + Chars(U"x")},
      {"escapes inside a paste are text",
       {"\x1b[200~\x1bOA\x1b[<0;1;1M\x1b\x1b[201~"},
       false,
       P(U"\x1bOA\x1b[<0;1;1M\x1b")},
      {"a paste's marks cut between reads", {"\x1b[20", "0~ab\x1b[20", "1~"}, false, P(U"ab")},
      {"UTF-8 in a paste", {"\x1b[200~\xd0\x96\xc3", "\xa9\x1b[201~"}, false, P(U"Жé")},
      {"the older report",
       {Old(0, 4, 2) + Old(3, 4, 2) + Old(64, 0, 0)},
       false,
       M(4, 2, kLeftDown) + M(4, 2, kLeftUp) + M(0, 0, kWheelUp)},
      {"an older release with nothing pressed", {Old(3, 1, 1) + "z"}, false, Chars(U"z")},
      {"an older report cut short", {"\x1b[M", std::string(" !")}, true, Chars(U"\x1b[M !")},
      {"a bad report is text", {"\x1b[<0;x"}, false, Chars(U"\x1b[<0;x")},
      {"reports off: text", {"\x1b[<0;5;3M"}, false, Chars(U"\x1b[<0;5;3M"), false},
      {"UTF-8", {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}, false, Chars(U"é€\U0001F600")},
      {"UTF-8 cut between reads", {"\xe2\x82", "\xac"}, false, Chars(U"€")},
      {"UTF-8 cut and never finished", {"\xe2\x82"}, true, ""},
      {"bad UTF-8 dropped", {"\xff(\xc3(\xe0\x80\x80\xed\xa0\x80)"}, false, Chars(U"(()")},
      {"bytes of another code page", {"\xe9\x80"}, false, Chars(U"\u00e9\u0080"), true, false},
  };
  for (const Case& c : cases) {
    InputParser parser(Keys(), c.mouse, c.unicode);
    std::vector<TermRead> out;
    for (const std::string& feed : c.feeds) parser.Feed(feed, &out);
    EXPECT_EQ(parser.Holding(), c.holds) << c.name;
    parser.Finish(&out);
    EXPECT_EQ(Show(out), c.expected) << c.name;
    EXPECT_FALSE(parser.Holding()) << c.name;
  }
}

// A paste whose end has not come yet is held, however long the wait: the terminal sends the
// end mark. What follows the end is input again.
TEST(InputParser, APasteWaitsForItsEnd) {
  InputParser parser(Keys(), true, true);
  std::vector<TermRead> out;
  parser.Feed("\x1b[200~" + std::string(200, 'a'), &out);
  parser.Finish(&out);
  EXPECT_TRUE(parser.Holding());
  EXPECT_TRUE(out.empty());
  parser.Feed("\x1b[201~\x1bOA", &out);
  parser.Finish(&out);
  EXPECT_FALSE(parser.Holding());
  EXPECT_EQ(P(std::u32string(200, U'a')) + K(TermKey::Up), Show(out));
}

// Input that keeps looking like the start of something is given out rather than held for ever.
TEST(InputParser, HoldsNoMoreThanASequenceNeeds) {
  InputParser parser(Keys(), true, true);
  std::vector<TermRead> out;
  parser.Feed("\x1b[<", &out);
  for (int i = 0; i < 40; ++i) parser.Feed("1", &out);
  EXPECT_FALSE(parser.Holding());
  EXPECT_EQ(out.size(), 3u + 40u);
}

}  // namespace
}  // namespace drivers::terminal
