#include "cmos_clock.h"

namespace trevolo {
namespace {

constexpr uint8_t status_a = 0x0A, status_b = 0x0B, status_c = 0x0C, status_d = 0x0D;
constexpr uint8_t b_binary = 0x04, b_24hour = 0x02;

// The time and date registers; the alarm registers between them (1, 3, 5) are plain bytes.
bool is_clock(uint8_t reg) { return reg <= 0x09 && reg != 1 && reg != 3 && reg != 5; }

}  // namespace

CmosClock::CmosClock(Now now) : now_(now) {
  ram_[status_a] = 0x26;  // 32.768 kHz time base, 1024 Hz rate, no update in progress
  ram_[status_b] = b_24hour;
  ram_[status_c] = 0x00;
  ram_[status_d] = 0x80;  // battery good
}

std::tm CmosClock::local_time() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

uint8_t CmosClock::read_data() const {
  return is_clock(index_) ? clock_register(index_) : ram_[index_];
}

void CmosClock::write_data(uint8_t v) {
  if (!is_clock(index_)) ram_[index_] = v;  // the clock keeps the host's time
}

uint8_t CmosClock::encode(int v) const {
  if (ram_[status_b] & b_binary) return static_cast<uint8_t>(v);
  return static_cast<uint8_t>((v / 10) << 4 | v % 10);
}

uint8_t CmosClock::clock_register(uint8_t reg) const {
  std::tm t = now_();
  switch (reg) {
    case 0x00: return encode(t.tm_sec > 59 ? 59 : t.tm_sec);
    case 0x02: return encode(t.tm_min);
    case 0x04: {
      if (ram_[status_b] & b_24hour) return encode(t.tm_hour);
      int h = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
      return static_cast<uint8_t>(encode(h) | (t.tm_hour >= 12 ? 0x80 : 0));
    }
    case 0x06: return encode(t.tm_wday + 1);  // Sunday is 1
    case 0x07: return encode(t.tm_mday);
    case 0x08: return encode(t.tm_mon + 1);
    default: return encode(t.tm_year % 100);
  }
}

}  // namespace trevolo
