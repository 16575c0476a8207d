// Reads the MC146818 clock of the PC's CMOS through the library: index to 0x70, data from 0x71.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

constexpr uint32_t kCmosIndex = 0x70;
constexpr uint32_t kCmosData = 0x71;
constexpr uint32_t kStatusA = 0x0A;
constexpr uint32_t kStatusB = 0x0B;

class CmosClock {
 public:
  // Selects a register and reads it, as the library's Inport (or Inp) sees it.
  uint32_t Read(uint32_t reg, bool useInp = false);
  void Write(uint32_t reg, uint32_t value);

  // The clock's time as seconds since the epoch (the QEMU clock keeps UTC); empty, with error()
  // saying why, when a library call failed or the clock never held still.
  std::optional<std::time_t> Now();
  const std::string& error() const { return error_; }

 private:
  bool Check(const char* what, uint32_t reg);
  std::optional<std::tm> ReadFields();
  std::optional<std::tm> ReadSteady();

  std::string error_;
};
