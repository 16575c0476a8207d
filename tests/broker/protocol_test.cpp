// The request parser: what it accepts, and every way a message can be wrong.
#include <broker/protocol.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using broker::Op;
using broker::Record;

// Sets only what a case varies. The magic, the version and the other fields keep the defaults of
// Record, which the parser accepts, so a test can spoil one field at a time.
Record Single(Op op, uint32_t port, uint8_t width = 1, uint32_t value = 0) {
  Record r;
  r.op = op;
  r.port = port;
  r.width = width;
  r.value = value;
  return r;
}

// Puts a head record before the accesses. The count is taken before the head is inserted, so it
// covers the accesses alone: two accesses make three records with a count of 2. An empty list
// gives a lone head with count 0, which the parser must refuse.
std::vector<Record> Batch(std::vector<Record> accesses) {
  Record head;
  head.op = Op::batch;
  head.count = static_cast<uint16_t>(accesses.size());
  accesses.insert(accesses.begin(), head);
  return accesses;
}

// The length is in bytes, as a message arrives, so a test can cut one in the middle of a record.
// The largest size_t stands for the whole message.
broker::Request Parse(const std::vector<Record>& m, size_t bytes = ~size_t{0}) {
  return broker::Parse(m.data(), bytes == ~size_t{0} ? m.size() * sizeof(Record) : bytes);
}

// Several cases sit right on a limit: a word at 0xFFFE ends at 0xFFFF, the last port, and the full
// batch holds exactly kMaxBatch accesses.
TEST(Protocol, AcceptsEachWellFormedRequest) {
  struct Case {
    const char* what;
    std::vector<Record> message;
    // Where the accesses start and how many there are. A single is its own access, so first is 0;
    // in a batch record 0 is the head, so first is 1 and the head is not counted.
    size_t first, count;
  } cases[] = {
      {"byte read", {Single(Op::read, 0x378)}, 0, 1},
      {"word read at the last word", {Single(Op::read, 0xFFFE, 2)}, 0, 1},
      {"dword write of all ones", {Single(Op::write, 0x80, 4, 0xFFFFFFFF)}, 0, 1},
      {"byte write of 0xff", {Single(Op::write, 0x378, 1, 0xFF)}, 0, 1},
      {"lpt 3", {Single(Op::lpt, 3)}, 0, 1},
      {"batch of one", Batch({Single(Op::read, 0)}), 1, 1},
      {"mixed batch", Batch({Single(Op::write, 0x378, 1, 1), Single(Op::read, 0x379)}), 1, 2},
      {"full batch", Batch(std::vector<Record>(broker::kMaxBatch, Single(Op::read, 1))), 1,
       broker::kMaxBatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    broker::Request r = Parse(c.message);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.count, c.count);
  }
}

TEST(Protocol, RefusesEveryBrokenRule) {
  // Starts from a single on port 0x378 and applies one change. For lpt the port field holds the
  // number of the printer port, so 0x378 would be out of range there: the lpt cases set it
  // themselves, and "lpt with a value" uses 1 to leave the value as the fault.
  auto with = [](std::function<void(Record&)> change, Op op = Op::read) {
    Record r = Single(op, 0x378);
    change(r);
    return std::vector<Record>{r};
  };
  // Both records are good on their own; more than one access needs a batch head.
  std::vector<Record> twoSingles{Single(Op::read, 1), Single(Op::read, 2)};
  std::vector<Record> shortBatch = Batch({Single(Op::read, 1), Single(Op::read, 2)});
  // The count must match the records that came, neither more (3 for two) nor fewer (1 for two,
  // below).
  shortBatch[0].count = 3;
  std::vector<Record> longBatch = Batch({Single(Op::read, 1), Single(Op::read, 2)});
  longBatch[0].count = 1;
  std::vector<Record> nested = Batch({Single(Op::read, 1)});
  nested[1].op = Op::batch;
  std::vector<Record> lptInside = Batch({Single(Op::lpt, 1)});
  // The bad access comes second, so checking only the first one would let it through.
  std::vector<Record> badInner = Batch({Single(Op::read, 1), Single(Op::read, 0x10000)});
  std::vector<Record> innerMagic = Batch({Single(Op::read, 1)});
  // Each record's magic counts, not just the head's.
  innerMagic[1].magic = 0;
  // One head and kMaxBatch + 1 accesses. The count set below agrees with the size of the message,
  // so a check of one against the other would not catch it.
  std::vector<Record> tooBig(broker::kMaxBatch + 2, Single(Op::read, 1));
  tooBig[0].op = Op::batch;
  tooBig[0].count = broker::kMaxBatch + 1;
  struct Case {
    const char* what;
    std::vector<Record> message;
    // Overrides the length handed to the parser. With 0, a good record is there but none of it
    // belongs to the message.
    size_t bytes = ~size_t{0};
  } cases[] = {
      {"empty", {Single(Op::read, 1)}, 0},
      {"part of a record", {Single(Op::read, 1)}, sizeof(Record) - 1},
      {"a record and a bit", twoSingles, sizeof(Record) + 4},
      {"wrong magic", with([](Record& r) { r.magic = 0x1234; })},
      {"other version", with([](Record& r) { r.version = 2; })},
      {"status set", with([](Record& r) { r.status = broker::Status::refused; })},
      {"unknown op", with([](Record& r) { r.op = static_cast<Op>(9); })},
      {"notice from a client", with([](Record& r) { r.op = Op::notice; })},
      {"width 3", with([](Record& r) { r.width = 3; })},
      {"width 0", with([](Record& r) { r.width = 0; })},
      {"port beyond 0xffff", with([](Record& r) { r.port = 0x10000; })},
      {"word over the end", with([](Record& r) { r.port = 0xFFFF, r.width = 2; })},
      {"dword over the end", with([](Record& r) { r.port = 0xFFFD, r.width = 4; })},
      {"byte write of 0x100", with([](Record& r) { r.value = 0x100; }, Op::write)},
      {"word write of 0x10000", with([](Record& r) { r.width = 2, r.value = 0x10000; }, Op::write)},
      {"read with a value", with([](Record& r) { r.value = 1; })},
      {"count on a single", with([](Record& r) { r.count = 1; })},
      {"lpt 0", with([](Record& r) { r.port = 0; }, Op::lpt)},
      {"lpt 4", with([](Record& r) { r.port = 4; }, Op::lpt)},
      {"lpt with a value", with([](Record& r) { r.port = 1, r.value = 1; }, Op::lpt)},
      {"two singles in one message", twoSingles},
      {"batch counting more than it holds", shortBatch},
      {"batch counting fewer than it holds", longBatch},
      {"empty batch", Batch({})},
      {"batch in a batch", nested},
      {"lpt in a batch", lptInside},
      {"bad access in a batch", badInner},
      {"bad magic in a batch", innerMagic},
      {"batch beyond the bound", tooBig},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Widths count here too: a word at 0xFFFF and a dword at 0xFFFD would both reach 0x10000. Only
    // ok is checked, as first and count have no meaning for a refused message.
    EXPECT_FALSE(Parse(c.message, c.bytes).ok);
  }
}

}  // namespace
