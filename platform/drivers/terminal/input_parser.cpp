#include "input_parser.h"

#include <utility>

#include "win32/utf8.h"

namespace drivers::terminal {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr std::string_view kSgrMouse = "\x1b[<";
constexpr std::string_view kOldMouse = "\x1b[M";
constexpr int kMostDigits = 5;  // of one number in a mouse report

// The mouse report's button code: bit 5 is motion, bit 6 the wheel, bit 7 the buttons past 5;
// the low two bits say which button (3: released, in the older form).
constexpr unsigned kMotion = 32, kWheel = 64, kExtra = 128;

// A proper prefix of `whole`.
bool Begins(std::string_view whole, std::string_view part) {
  return part.size() < whole.size() && whole.substr(0, part.size()) == part;
}

}  // namespace

InputParser::InputParser(std::vector<KeySequence> keys, bool mouse, bool unicode)
    : mouse_(mouse), unicode_(unicode) {
  for (KeySequence& k : keys) {
    if (k.bytes.empty()) continue;
    startsKey_[static_cast<unsigned char>(k.bytes[0])] = true;
    keys_.push_back(std::move(k));
  }
}

void InputParser::Feed(std::string_view bytes, std::vector<TermRead>* out) {
  held_.append(bytes);
  Run(false, out);
  // Nothing the terminal sends is this long and still unfinished: not worth waiting for.
  if (held_.size() > kMostHeld) Run(true, out);
}

void InputParser::Finish(std::vector<TermRead>* out) { Run(true, out); }

void InputParser::Run(bool final, std::vector<TermRead>* out) {
  size_t at = 0;
  while (at < held_.size()) {
    size_t used = One(at, final, out);
    if (used == 0) break;
    at += used;
  }
  held_.erase(0, at);
}

size_t InputParser::One(size_t at, bool final, std::vector<TermRead>* out) {
  std::string_view rest = std::string_view(held_).substr(at);
  auto first = static_cast<unsigned char>(rest[0]);
  Match match = Match::None;
  if (mouse_ && first == kEsc) {
    size_t used = MouseReport(rest, final, out, &match);
    if (match == Match::Whole) return used;
    if (match == Match::Partial && !final) return 0;
  }
  if (startsKey_[first]) {
    size_t used = Key(rest, final, out, &match);
    if (match == Match::Whole) return used;
    if (match == Match::Partial) return 0;
  }
  return Character(rest, final, out);
}

// The longest sequence that `rest` begins with. While `rest` could still become a longer one,
// nothing is taken until the escape delay has passed.
size_t InputParser::Key(std::string_view rest, bool final, std::vector<TermRead>* out,
                        Match* match) const {
  const KeySequence* best = nullptr;
  bool longer = false;
  for (const KeySequence& k : keys_) {
    if (rest.substr(0, k.bytes.size()) == k.bytes) {
      if (!best || k.bytes.size() > best->bytes.size()) best = &k;
    } else if (Begins(k.bytes, rest)) {
      longer = true;
    }
  }
  if (longer && !final) {
    *match = Match::Partial;
    return 0;
  }
  if (!best) {
    *match = Match::None;
    return 0;
  }
  *match = Match::Whole;
  out->push_back(TermRead::Key(best->key, best->fn));
  return best->bytes.size();
}

namespace {

// The three numbers of an SGR report (ESC [ < code ; column ; row): where the byte after them is,
// or 0 when the report is malformed or cut short by the end of what came (`cut`).
size_t SgrNumbers(std::string_view rest, int (&numbers)[3], bool* cut) {
  size_t at = kSgrMouse.size();
  for (int n = 0; n < 3; ++n) {
    int digits = 0;
    for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9'; ++at, ++digits) {
      if (digits == kMostDigits) return 0;
      numbers[n] = numbers[n] * 10 + (rest[at] - '0');
    }
    if (at == rest.size()) {
      *cut = true;
      return 0;
    }
    if (digits == 0) return 0;
    if (n < 2) {
      if (rest[at] != ';') return 0;
      ++at;
    }
  }
  return at;
}

unsigned WheelNotch(unsigned code) {
  switch (code & 3) {
    case 0: return kWheelUp;
    case 1: return kWheelDown;
    default: return 0;
  }
}

// What an SGR report's code says: a left press or release (M or m), or a notch of the wheel;
// motion and the other buttons are nothing.
unsigned SgrButtons(unsigned code, bool press) {
  if (code & (kMotion | kExtra)) return 0;
  if (code & kWheel) return press ? WheelNotch(code) : 0;
  if ((code & 3) == 0) return press ? kLeftDown : kLeftUp;
  return 0;
}

// The older report says "a button went up" (3) without which: the left one, if it was down.
unsigned OldButtons(unsigned code, bool leftDown) {
  if (code & (kMotion | kExtra)) return 0;
  if (code & kWheel) return WheelNotch(code);
  if ((code & 3) == 0) return kLeftDown;
  if ((code & 3) == 3 && leftDown) return kLeftUp;
  return 0;
}

}  // namespace

size_t InputParser::MouseReport(std::string_view rest, bool final, std::vector<TermRead>* out,
                                Match* match) {
  *match = Match::None;
  if (Begins(kSgrMouse, rest) || Begins(kOldMouse, rest)) {
    *match = Match::Partial;
    return 0;
  }
  unsigned buttons = 0;
  int col = 0, row = 0;
  size_t used = 0;
  if (rest.substr(0, kSgrMouse.size()) == kSgrMouse) {
    // ESC [ < code ; column ; row, then M for a press (or motion), m for a release.
    int numbers[3] = {};
    bool cut = false;
    size_t at = SgrNumbers(rest, numbers, &cut);
    if (at == 0) {
      if (cut && !final) *match = Match::Partial;
      return 0;
    }
    char end = rest[at];
    if (end != 'M' && end != 'm') return 0;
    used = at + 1;
    auto code = static_cast<unsigned>(numbers[0]);
    col = numbers[1] - 1, row = numbers[2] - 1;
    buttons = SgrButtons(code, end == 'M');
  } else if (rest.substr(0, kOldMouse.size()) == kOldMouse) {
    // ESC [ M, then the code, the column and the row, each a byte 32 above its value (the
    // position one-based).
    if (rest.size() < kOldMouse.size() + 3) {
      if (!final) *match = Match::Partial;
      return 0;
    }
    auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[kOldMouse.size() + i]); };
    unsigned code = byte(0) - 32u;
    col = byte(1) - 33, row = byte(2) - 33;
    used = kOldMouse.size() + 3;
    buttons = OldButtons(code, leftDown_);
  } else {
    return 0;
  }
  *match = Match::Whole;
  if (buttons & kLeftDown) leftDown_ = true;
  if (buttons & kLeftUp) leftDown_ = false;
  if (buttons != 0 && col >= 0 && row >= 0) out->push_back(TermRead::Mouse(col, row, buttons));
  return used;
}

// One character; a byte that begins no valid UTF-8 character is dropped.
size_t InputParser::Character(std::string_view rest, bool final, std::vector<TermRead>* out) const {
  auto lead = static_cast<unsigned char>(rest[0]);
  if (lead < 0x80 || !unicode_) {
    out->push_back(TermRead::Char(lead));
    return 1;
  }
  win32::Utf8Char c = win32::NextUtf8(rest, final);  // length 0: the rest may still come
  if (c.valid) out->push_back(TermRead::Char(c.ch));
  return c.length;
}

}  // namespace drivers::terminal
