// The simulated CMOS: 128 bytes behind an index port (0x70) and a data port (0x71). The clock
// registers follow the host's local time, encoded as status register B asks (BCD and 24-hour
// unless its bits 2 and 1 say otherwise).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>

namespace trevolo {

class CmosClock {
 public:
  using Now = std::function<std::tm()>;

  static constexpr uint32_t index_port = 0x70;
  static constexpr uint32_t data_port = 0x71;

  explicit CmosClock(Now now = local_time);

  // The index port is write-only on a PC; reading it gives the floating bus.
  uint8_t read_index() const { return 0xFF; }
  void write_index(uint8_t v) { index_ = v & 0x7F; }  // bit 7 masks NMI, not part of the index
  uint8_t read_data() const;
  void write_data(uint8_t v);

  static std::tm local_time();

 private:
  uint8_t clock_register(uint8_t reg) const;
  uint8_t encode(int v) const;

  Now now_;
  std::array<uint8_t, 128> ram_{};
  uint8_t index_ = 0;
};

}  // namespace trevolo
