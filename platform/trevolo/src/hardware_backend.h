// The machine's own ports (TREVOLO_BACKEND=hardware, the default), Linux on x86.
//
// Normal mode lets the kernel perform or permit every access: a byte through one pread/pwrite
// of /dev/port; a word or double word, which /dev/port would split into bytes, as one
// instruction under an ioperm grant held for that access alone. Fast mode uses bare
// instructions on the range EnablePorts granted to the calling thread, the normal path for
// any other port. No instruction runs on a port the thread holds no grant for.
#pragma once

#include "backend.h"
#include "host_paths.h"

#include <atomic>

namespace trevolo {

class HardwareBackend final : public Backend {
 public:
  explicit HardwareBackend(HostPaths paths = {});
  ~HardwareBackend() override;

  Reading read(uint32_t port, Width w, bool fast) override;
  State write(uint32_t port, Width w, uint32_t value, bool fast) override;
  State enable(uint32_t first, uint32_t last) override;
  State disable(uint32_t first, uint32_t last) override;
  Reading lpt(uint32_t n) override;
  Reading nt() override;
  Grant direct() const override;

 private:
  int port_file(State& why);
  Reading read_byte(uint32_t port);
  State write_byte(uint32_t port, uint8_t v);
  Reading read_wide(uint32_t port, Width w);
  State write_wide(uint32_t port, Width w, uint32_t v);

  HostPaths paths_;
  std::atomic<int> fd_{-1};  // /dev/port, opened on first use and kept
};

}  // namespace trevolo
