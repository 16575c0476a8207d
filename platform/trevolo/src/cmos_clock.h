// The simulated CMOS: 128 bytes behind an index port (0x70) and a data port (0x71). The clock
// registers follow the host's local time, encoded as status register B asks (BCD and 24-hour
// unless its bits 2 and 1 say otherwise).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <new>
#include <type_traits>

namespace trevolo {

// Where the clock takes the time from: a function, or a small lambda (a test's fixed instant),
// kept by value in place of the allocating std::function.
class TimeSource {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TimeSource> &&
           std::is_invocable_r_v<std::tm, const F&>)
      TimeSource(F f) {  // implicit, so that a function or a lambda passes as one
    static_assert(sizeof(F) <= sizeof store_ && alignof(F) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>);
    ::new (static_cast<void*>(store_)) F(f);
    call_ = [](const void* f) -> std::tm { return (*static_cast<const F*>(f))(); };
  }

  std::tm operator()() const { return call_(store_); }

 private:
  alignas(std::max_align_t) unsigned char store_[64];
  std::tm (*call_)(const void*);
};

class CmosClock {
 public:
  using Now = TimeSource;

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
