#include "key_decoder.h"

#include <string>

#include "win32/code_page.h"
#include "win32/winuser.h"

namespace drivers::terminal {
namespace {

constexpr char32_t kEsc = 0x1b;
constexpr int kAltF4 = 52;  // terminfo's kf52: xterm sends it for Alt+F4

struct KeyName {
  TermKey key;
  UINT vk;
  bool shift;
};

constexpr KeyName kKeys[] = {
    {TermKey::Up, VK_UP, false},           {TermKey::Down, VK_DOWN, false},
    {TermKey::Left, VK_LEFT, false},       {TermKey::Right, VK_RIGHT, false},
    {TermKey::Home, VK_HOME, false},       {TermKey::End, VK_END, false},
    {TermKey::PageUp, VK_PRIOR, false},    {TermKey::PageDown, VK_NEXT, false},
    {TermKey::Insert, VK_INSERT, false},   {TermKey::Delete, VK_DELETE, false},
    {TermKey::Backspace, VK_BACK, false},  {TermKey::Enter, VK_RETURN, false},
    {TermKey::BackTab, VK_TAB, true},      {TermKey::ShiftUp, VK_UP, true},
    {TermKey::ShiftDown, VK_DOWN, true},   {TermKey::ShiftLeft, VK_LEFT, true},
    {TermKey::ShiftRight, VK_RIGHT, true}, {TermKey::ShiftHome, VK_HOME, true},
    {TermKey::ShiftEnd, VK_END, true},
};

// Escape sequences curses may hand over byte by byte when the terminal description lacks them.
struct RawSequence {
  std::u32string_view body;  // what follows the Esc
  TermEvent event;
};

const RawSequence kRaw[] = {
    {U"[1;3S", TermEvent::Close()},
    {U"[Z", TermEvent::Key(VK_TAB, true)},
};

bool IsChar(const TermRead& r, char32_t c) { return r.kind == TermRead::Kind::Char && r.ch == c; }

class Decoder {
 public:
  explicit Decoder(std::span<const TermRead> reads) : reads_(reads) {}

  std::vector<TermEvent> Run() {
    while (at_ < reads_.size()) One();
    return std::move(out_);
  }

 private:
  void One() {
    const TermRead& r = reads_[at_++];
    switch (r.kind) {
      case TermRead::Kind::Char: return r.ch == kEsc ? Escape() : Char(r.ch);
      case TermRead::Kind::Key: return Key(r);
      case TermRead::Kind::Mouse: return Mouse(r);
    }
  }

  void Char(char32_t c) {
    switch (c) {
      case '\t': return out_.push_back(TermEvent::Key(VK_TAB));
      case '\r':
      case '\n': return out_.push_back(TermEvent::Key(VK_RETURN));
      case 0x08:
      case 0x7f: return out_.push_back(TermEvent::Key(VK_BACK));
      default: break;
    }
    // Printable characters are typed as the programs' ANSI text holds them; control characters
    // (and C1 controls, 0x80 to 0x9f) are dropped.
    if ((c >= 0x20 && c < 0x7f) || c >= 0xa0) out_.push_back(TermEvent::Char(win32::AnsiOf(c)));
  }

  void Key(const TermRead& r) {
    if (r.key == TermKey::Resize) return out_.push_back(TermEvent::Resize());
    if (r.key == TermKey::Function) {
      if (r.fn == kAltF4) out_.push_back(TermEvent::Close());
      return;
    }
    for (const KeyName& k : kKeys)
      if (k.key == r.key) return out_.push_back(TermEvent::Key(k.vk, k.shift));
  }

  void Mouse(const TermRead& r) {
    auto add = [&](UINT message, int wheel = 0) {
      out_.push_back(TermEvent::Mouse(message, r.col, r.row, wheel));
    };
    if (r.buttons & kLeftDown) add(WM_LBUTTONDOWN);
    if (r.buttons & kLeftUp) add(WM_LBUTTONUP);
    if (r.buttons & kLeftClick) add(WM_LBUTTONDOWN), add(WM_LBUTTONUP);
    if (r.buttons & kLeftDouble) {
      add(WM_LBUTTONDOWN), add(WM_LBUTTONUP), add(WM_LBUTTONDBLCLK), add(WM_LBUTTONUP);
    }
    if (r.buttons & kWheelUp) add(WM_MOUSEWHEEL, WHEEL_DELTA);
    if (r.buttons & kWheelDown) add(WM_MOUSEWHEEL, -WHEEL_DELTA);
  }

  void Escape() {
    if (at_ == reads_.size()) return out_.push_back(TermEvent::Key(VK_ESCAPE));
    const TermRead& next = reads_[at_];
    if (next.kind == TermRead::Kind::Key && next.key == TermKey::Function && next.fn == 4) {
      ++at_;
      return out_.push_back(TermEvent::Close());
    }
    if (IsChar(next, kEsc) || next.kind == TermRead::Kind::Mouse) {
      return out_.push_back(TermEvent::Key(VK_ESCAPE));
    }
    if (IsChar(next, '[') || IsChar(next, 'O')) return Sequence();
    ++at_;  // an Alt chord the programs have no use for
  }

  // A control sequence: introducer, parameter and intermediate bytes, one final byte.
  void Sequence() {
    std::u32string body(1, reads_[at_++].ch);
    while (at_ < reads_.size() && reads_[at_].kind == TermRead::Kind::Char) {
      char32_t c = reads_[at_++].ch;
      body += c;
      if (c >= 0x40 && c <= 0x7e) break;
      if (c < 0x20 || c > 0x7e) return;  // not a sequence after all: drop what was read
    }
    for (const RawSequence& s : kRaw)
      if (s.body == body) return out_.push_back(s.event);
  }

  std::span<const TermRead> reads_;
  size_t at_ = 0;
  std::vector<TermEvent> out_;
};

}  // namespace

std::vector<TermEvent> Decode(std::span<const TermRead> reads) { return Decoder(reads).Run(); }

}  // namespace drivers::terminal
