// What trevolo-portd and the library's broker backend say to each other over the broker's
// socket (SOCK_SEQPACKET, one message a request and one a reply).
//
// Every message is made of fixed-size records: one record for a single access, or a batch
// record whose count says how many access records follow in the same message. A reply has
// the same shape: one answer record per request record, in order, each echoing the request's
// tag and port. Nothing the client sends sets a size beyond count, and count is bounded by
// kMaxBatch; a message that breaks any rule ends the connection.
//
// Header-only and free of the C++ runtime: the port library includes it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace broker {

inline constexpr const char* kSocketPath = "/run/trevolo/portd.sock";
inline constexpr const char* kPolicyPath = "/etc/trevolo/ports.conf";

inline constexpr uint16_t kMagic = 0x5054;  // "TP" on a little-endian wire
inline constexpr uint8_t kVersion = 1;
inline constexpr uint16_t kMaxBatch = 4096;  // access records in one batch: a full dump

enum class Op : uint8_t {
  read = 1,
  write = 2,
  lpt = 3,     // port: the LPT number 1..3; the answer's value is its base
  batch = 4,   // count access records (read or write) follow
  notice = 5,  // sent by the daemon alone, unasked, before it closes the connection
};

enum class Status : uint8_t {
  ok = 0,
  refused = 1,      // the policy grants the client no such access
  port_failed = 2,  // the machine refused the access
  no_lpt = 3,
  lpt_failed = 4,
  bad_request = 5,  // the message broke a rule; the connection ends
  busy = 6,         // too many clients; the connection ends
};

struct Record {
  uint16_t magic = kMagic;
  uint8_t version = kVersion;
  Op op = Op::read;
  uint8_t width = 1;           // 1, 2 or 4 bytes
  Status status = Status::ok;  // always ok in a request
  uint16_t count = 0;          // a batch's access records; 0 in every other record
  uint32_t tag = 0;            // the client's, echoed
  uint32_t port = 0;
  uint32_t value = 0;  // what a write writes, what a read read
};
static_assert(sizeof(Record) == 20, "the record's size is part of the protocol");

inline constexpr size_t kMaxMessage = sizeof(Record) * (1 + kMaxBatch);

inline bool IsAccess(Op op) { return op == Op::read || op == Op::write; }

// Whether an access record asks for something well formed: width, port within 0..0xFFFF with
// all its bytes, a write's value no wider than the access.
inline bool ValidAccess(const Record& r) {
  if (!IsAccess(r.op) || r.count != 0) return false;
  if (r.width != 1 && r.width != 2 && r.width != 4) return false;
  if (r.port > 0x10000u - r.width) return false;
  if (r.op == Op::write && r.width < 4 && r.value >> (8 * r.width)) return false;
  if (r.op == Op::read && r.value != 0) return false;
  return true;
}

inline bool ValidHeader(const Record& r) {
  return r.magic == kMagic && r.version == kVersion && r.status == Status::ok;
}

// A request message checked whole before any of it is acted on. On success the access
// records are records[first .. first+count).
struct Request {
  bool ok = false;
  size_t first = 0;
  size_t count = 0;
};

// `bytes` is what one receive gave; `records` its copy as records (aligned). A message that
// is not a whole number of records, or whose batch count disagrees with its length, is bad.
inline Request Parse(const Record* records, size_t bytes) {
  Request bad;
  if (bytes == 0 || bytes % sizeof(Record) != 0 || bytes > kMaxMessage) return bad;
  size_t n = bytes / sizeof(Record);
  const Record& head = records[0];
  if (!ValidHeader(head)) return bad;
  if (head.op == Op::lpt) {
    if (n != 1 || head.count != 0 || head.width != 1 || head.value != 0) return bad;
    if (head.port < 1 || head.port > 3) return bad;
    return {true, 0, 1};
  }
  if (IsAccess(head.op)) {
    if (n != 1 || !ValidAccess(head)) return bad;
    return {true, 0, 1};
  }
  if (head.op != Op::batch) return bad;
  if (head.count == 0 || head.count > kMaxBatch || head.count != n - 1) return bad;
  if (head.width != 1 || head.port != 0 || head.value != 0) return bad;
  for (size_t i = 1; i < n; ++i)
    if (!ValidHeader(records[i]) || !ValidAccess(records[i])) return bad;
  return {true, 1, n - 1};
}

// A reply to one request record.
inline Record Answer(const Record& request, Status s, uint32_t value) {
  Record a = request;
  a.status = s;
  a.value = value;
  return a;
}

}  // namespace broker
