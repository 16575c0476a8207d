// The port broker's request parser, on any bytes a client could send as one message: what it
// accepts must be whole, bounded and within the port space, and it must never read past the
// message.
#include <broker/protocol.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the daemon receives: into an aligned buffer of records, exactly as long as the message.
  std::vector<broker::Record> records((size + sizeof(broker::Record) - 1) / sizeof(broker::Record));
  if (size) std::memcpy(records.data(), data, size);
  broker::Request r = broker::Parse(records.data(), size);
  if (!r.ok) return 0;
  if (size % sizeof(broker::Record) || size > broker::kMaxMessage) abort();
  if (r.count == 0 || r.count > broker::kMaxBatch) abort();
  if ((r.first + r.count) * sizeof(broker::Record) != size) abort();
  for (size_t i = r.first; i < r.first + r.count; ++i) {
    const broker::Record& q = records[i];
    if (q.op == broker::Op::lpt) {
      if (q.port < 1 || q.port > 3) abort();
      continue;
    }
    if (!broker::ValidAccess(q) || q.port + q.width > 0x10000) abort();
  }
  return 0;
}
