#include "input_parser.h"

#include <utility>

namespace drivers::terminal {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr std::string_view kSgrMouse = "\x1b[<";
constexpr std::string_view kOldMouse = "\x1b[M";
constexpr int kMostDigits = 5;  // of one number in a mouse report
// xterm's bracketed paste: what the user pastes comes between these two.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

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
  if (pasting_) return Pasted(rest, out);
  auto first = static_cast<unsigned char>(rest[0]);
  Match match = Match::None;
  if (first == kEsc) {
    if (rest.substr(0, kPasteStart.size()) == kPasteStart) {
      pasting_ = true;
      pasted_.clear();
      return kPasteStart.size();
    }
    if (Begins(kPasteStart, rest) && !final) return 0;
  }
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
    size_t at = kSgrMouse.size();
    for (int n = 0; n < 3; ++n) {
      int digits = 0;
      for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9'; ++at, ++digits) {
        if (digits == kMostDigits) return 0;
        numbers[n] = numbers[n] * 10 + (rest[at] - '0');
      }
      if (at == rest.size()) {
        if (!final) *match = Match::Partial;
        return 0;
      }
      if (digits == 0) return 0;
      if (n < 2) {
        if (rest[at] != ';') return 0;
        ++at;
      }
    }
    char end = rest[at];
    if (end != 'M' && end != 'm') return 0;
    used = at + 1;
    auto code = static_cast<unsigned>(numbers[0]);
    col = numbers[1] - 1, row = numbers[2] - 1;
    if (code & kExtra) {
    } else if (code & kMotion) {
      if (!(code & kWheel) && (code & 3) == 0 && end == 'M') buttons = kLeftDrag;
    } else if (code & kWheel) {
      if (end == 'M' && (code & 3) < 2) buttons = (code & 3) == 0 ? kWheelUp : kWheelDown;
    } else if ((code & 3) == 0) {
      buttons = end == 'M' ? kLeftDown : kLeftUp;
    }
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
    if (code & kExtra) {
    } else if (code & kMotion) {
      if (!(code & kWheel) && (code & 3) == 0) buttons = kLeftDrag;
    } else if (code & kWheel) {
      if ((code & 3) < 2) buttons = (code & 3) == 0 ? kWheelUp : kWheelDown;
    } else if ((code & 3) == 0) {
      buttons = kLeftDown;
    } else if ((code & 3) == 3 && leftDown_) {
      buttons = kLeftUp;
    }
  } else {
    return 0;
  }
  *match = Match::Whole;
  if (buttons & kLeftDown) leftDown_ = true;
  if (buttons & kLeftUp) leftDown_ = false;
  if (buttons != 0 && col >= 0 && row >= 0) out->push_back(TermRead::Mouse(col, row, buttons));
  return used;
}

// Inside a bracketed paste everything up to its end mark is text, escapes and line breaks too;
// a paste that never ends keeps what a field could take and drops the rest. An end mark cut
// short waits for its rest, whatever the delay: the terminal sends it.
size_t InputParser::Pasted(std::string_view rest, std::vector<TermRead>* out) {
  size_t end = rest.find(kPasteEnd);
  size_t take = end;
  if (end == std::string_view::npos) {
    take = rest.size();
    for (size_t keep = std::min(rest.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
      if (rest.substr(rest.size() - keep) == kPasteEnd.substr(0, keep)) {
        take = rest.size() - keep;
        break;
      }
    }
  }
  pasted_.append(
      rest.substr(0, std::min(take, kMostPasted - std::min(kMostPasted, pasted_.size()))));
  if (end == std::string_view::npos) return take;
  pasting_ = false;
  std::vector<TermRead> chars;
  for (size_t at = 0; at < pasted_.size();)
    at += Character(std::string_view(pasted_).substr(at), true, &chars);
  std::u32string text;
  for (const TermRead& c : chars) text += c.ch;
  pasted_.clear();
  out->push_back(TermRead::Paste(std::move(text)));
  return end + kPasteEnd.size();
}

// One character; a byte that begins no valid UTF-8 character is dropped.
size_t InputParser::Character(std::string_view rest, bool final, std::vector<TermRead>* out) const {
  auto lead = static_cast<unsigned char>(rest[0]);
  if (lead < 0x80 || !unicode_) {
    out->push_back(TermRead::Char(lead));
    return 1;
  }
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return 1;
  char32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == rest.size()) return final ? 1 : 0;  // the rest may still come
    auto next = static_cast<unsigned char>(rest[i]);
    if ((next & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  bool outside = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  if (overlong || outside) return 1;
  out->push_back(TermRead::Char(cp));
  return length;
}

}  // namespace drivers::terminal
