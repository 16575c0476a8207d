// The machine's own ports (TREVOLO_BACKEND=hardware, the default), Linux on x86.
//
// Normal mode lets the kernel perform or permit every access. A byte goes through one pread or
// pwrite of /dev/port, opened read-only at the first read and write-only at the first write, so
// each access asks the kernel for no more than it needs. Where /dev/port cannot be opened (its
// mode, 0640 root:kmem on Debian, refuses a user who holds only the capability), and for every
// word and double word (which /dev/port would split into bytes), the access is one instruction
// under an ioperm grant held for that access alone. Fast mode uses bare instructions on the
// ports EnablePorts granted the calling thread, the normal path for any other port. No
// instruction runs on a port the thread holds no grant for.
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
  State read_run(uint32_t first, uint32_t n, uint8_t* out) override;
  Reading lpt(uint32_t n) override;
  Reading nt() override;
  const uint64_t* direct() const override;

 private:
  // /dev/port for one direction: opened on first use and kept; a refusal that cannot change
  // while the process runs is kept too, so it is asked once.
  struct PortFile {
    int flags;
    std::atomic<int> fd{-1};
    std::atomic<int> refused{0};  // the errno of a lasting refusal, or 0
  };
  int port_file(PortFile& f, int& err);
  Reading read_byte(uint32_t port);
  State write_byte(uint32_t port, uint8_t v);
  Reading read_granted(uint32_t port, Width w);
  State write_granted(uint32_t port, Width w, uint32_t v);
  State refusal(int err) const;

  HostPaths paths_;
  PortFile reader_{0};
  PortFile writer_{1};
};

}  // namespace trevolo
