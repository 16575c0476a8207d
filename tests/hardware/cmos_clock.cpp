#include "cmos_clock.h"

#include <cstdio>

#include "port_mode.h"
#include "trevolo.h"

namespace {

constexpr uint32_t kUpdateInProgress = 0x80;  // status A
constexpr uint32_t kBinary = 0x04;            // status B: binary, not BCD
constexpr uint32_t k24Hour = 0x02;            // status B
constexpr uint32_t kPm = 0x80;                // hour register in 12-hour mode

int Decode(uint32_t value, bool binary) {
  return binary ? static_cast<int>(value) : static_cast<int>((value >> 4) * 10 + (value & 0x0F));
}

int Hour(uint32_t value, uint32_t statusB) {
  bool binary = statusB & kBinary;
  if (statusB & k24Hour) return Decode(value, binary);
  int hour = Decode(value & ~kPm, binary) % 12;
  return value & kPm ? hour + 12 : hour;
}

bool SameTime(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
         a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}

}  // namespace

uint32_t CmosClock::Read(uint32_t reg, bool useInp) {
  Outport(kCmosIndex, reg);
  if (!Check("Outport", kCmosIndex)) return 0;
  uint32_t value = useInp ? Inp(kCmosData) : Inport(kCmosData);
  Check(useInp ? "Inp" : "Inport", kCmosData);
  return value;
}

void CmosClock::Write(uint32_t reg, uint32_t value) {
  Outport(kCmosIndex, reg);
  if (!Check("Outport", kCmosIndex)) return;
  Outport(kCmosData, value);
  Check("Outport", kCmosData);
}

bool CmosClock::Check(const char* what, uint32_t port) {
  State state = LastState();
  if (!state.failed) return true;
  if (error_.empty()) {
    char where[32];
    std::snprintf(where, sizeof where, "(0x%x)", port);
    error_ = std::string(what) + where + " failed: " + state.text;
  }
  return false;
}

std::optional<std::tm> CmosClock::ReadFields() {
  for (int spin = 0; Read(kStatusA) & kUpdateInProgress; ++spin) {
    if (spin > 100000) {
      error_ = "the clock stays in its update cycle";
      return std::nullopt;
    }
  }
  uint32_t statusB = Read(kStatusB);
  bool binary = statusB & kBinary;
  std::tm fields{};
  fields.tm_sec = Decode(Read(0x00), binary);
  fields.tm_min = Decode(Read(0x02), binary);
  fields.tm_hour = Hour(Read(0x04), statusB);
  fields.tm_mday = Decode(Read(0x07), binary);
  fields.tm_mon = Decode(Read(0x08), binary) - 1;
  fields.tm_year = Decode(Read(0x09), binary) + 100;  // QEMU's clock lives in this century
  if (!error_.empty()) return std::nullopt;
  return fields;
}

// Reading field by field may straddle an update; two equal readings in a row did not.
std::optional<std::tm> CmosClock::ReadSteady() {
  std::optional<std::tm> last = ReadFields();
  for (int tries = 0; last && tries < 10; ++tries) {
    std::optional<std::tm> next = ReadFields();
    if (!next) return std::nullopt;
    if (SameTime(*last, *next)) return next;
    last = next;
  }
  if (last) error_ = "the clock never read the same twice";
  return std::nullopt;
}

std::optional<std::time_t> CmosClock::Now() {
  error_.clear();
  std::optional<std::tm> fields = ReadSteady();
  if (!fields) return std::nullopt;
  return timegm(&*fields);
}
