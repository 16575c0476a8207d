// An unsorted list box on the headless driver, filled to ten lines and to a million: what one more
// line costs, what a repaint costs, and the heap bytes a line takes beyond its text; and what
// LB_ADDSTRING costs against a program keeping the same lines in a std::vector<std::string>. The
// ratios are the figures to read; the absolute times only explain them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/standard_controls.h"
#include "drivers/drivers.h"
#include "heap_counter.h"
#include "table_row.h"
#include "win32/driver.h"
#include "win32/winuser.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSmall = 10;
constexpr int kLarge = 1000000;
constexpr int kBatch = 10;      // appends timed together, then taken away again
constexpr int kRounds = 20000;  // batches per measurement
constexpr int kRepaints = 2000;
constexpr int kPeerLines = 200000;  // lines appended to the list and to the vector
constexpr int kPeerRounds = 5;      // the faster of these rounds counts, for each side

double Ns(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// A headless screen with one top-level window holding the list.
class Host {
 public:
  Host() : driver_(drivers::MakeHeadlessDriver()) {
    win32::RegisterStandardControls();
    win32::SetDriver(driver_.get());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ListBenchHost";
    RegisterClassA(&wc);
    top_ = CreateWindowExA(0, "ListBenchHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 384, nullptr,
                           nullptr, nullptr, nullptr);
    list_ = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 8,
                            16, 384, 112, top_, reinterpret_cast<HMENU>(106), nullptr, nullptr);
    UpdateWindow(top_);
  }
  ~Host() {
    DestroyWindow(top_);
    win32::SetDriver(nullptr);
  }
  HWND List() const { return list_; }

 private:
  std::unique_ptr<win32::Driver> driver_;
  HWND top_ = nullptr;
  HWND list_ = nullptr;
};

struct Sample {
  double appendNs = 0;
  double repaintNs = 0;
  double bytesPerLine = 0;
};

LRESULT Add(HWND list, const char* text) {
  return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Fills the list to `lines` lines and measures the heap it holds beyond their text.
double Fill(HWND list, int lines) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  long long before = bench::LiveHeapBytes();
  long long text = 0;
  char line[32];
  for (int i = 0; i < lines; ++i) {
    text += wsprintfA(line, "In 0x%x, 0x%x", 0x2c + i % 0x400, i & 0xff);
    Add(list, line);
  }
  return static_cast<double>(bench::LiveHeapBytes() - before - text) / lines;
}

// One more line at this size: batches of appends, each taken away again (untimed, last first) so
// every batch starts from the same count and the same storage.
double AppendCost(HWND list) {
  Clock::duration spent{};
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) Add(list, "Out 0x378, 0x1ff");
    spent += Clock::now() - start;
    for (int i = kBatch; i-- > 0;) SendMessageA(list, LB_DELETESTRING, count + i, 0);
  }
  return Ns(spent) / (kRounds * kBatch);
}

double RepaintCost(HWND list) {
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  SendMessageA(list, LB_SETTOPINDEX, count / 2, 0);
  auto start = Clock::now();
  for (int i = 0; i < kRepaints; ++i) {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  }
  return Ns(Clock::now() - start) / kRepaints;
}

// A log line as the programs format it; both sides format each line, then keep it.
int FormatLine(char* out, int i) {
  return wsprintfA(out, "In 0x%x, 0x%x", 0x2c + i % 0x400, i & 0xff);
}

double AddStringRound(HWND list) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  char line[32];
  auto start = Clock::now();
  for (int i = 0; i < kPeerLines; ++i) {
    FormatLine(line, i);
    Add(list, line);
  }
  return Ns(Clock::now() - start) / kPeerLines;
}

double VectorRound() {
  std::vector<std::string> kept;
  char line[32];
  auto start = Clock::now();
  for (int i = 0; i < kPeerLines; ++i) {
    FormatLine(line, i);
    kept.emplace_back(line);
  }
  double ns = Ns(Clock::now() - start) / kPeerLines;
  benchmark::DoNotOptimize(kept.data());
  return ns;
}

struct Peer {
  double addStringNs = 1e300;
  double vectorNs = 1e300;
};

// Rounds of each side taken in turn, so both see the same machine.
Peer AgainstVector(HWND list) {
  Peer p;
  for (int round = 0; round < kPeerRounds; ++round) {
    p.addStringNs = std::min(p.addStringNs, AddStringRound(list));
    p.vectorNs = std::min(p.vectorNs, VectorRound());
  }
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  return p;
}

Sample Measure(HWND list, int lines) {
  Sample s;
  s.bytesPerLine = Fill(list, lines);
  s.appendNs = AppendCost(list);
  s.repaintNs = RepaintCost(list);
  return s;
}

void BM_ListBoxAtScale(benchmark::State& state) {
  Host host;
  Sample small, large;
  Peer peer;
  for (auto _ : state) {
    small = Measure(host.List(), kSmall);
    large = Measure(host.List(), kLarge);
    peer = AgainstVector(host.List());
  }
  state.counters["append_ns_10"] = small.appendNs;
  state.counters["append_ns_1M"] = large.appendNs;
  state.counters["append_ratio"] = large.appendNs / small.appendNs;
  state.counters["repaint_ns_10"] = small.repaintNs;
  state.counters["repaint_ns_1M"] = large.repaintNs;
  state.counters["repaint_ratio"] = large.repaintNs / small.repaintNs;
  state.counters["bytes_per_line_1M"] = large.bytesPerLine;
  state.counters["addstring_ns"] = peer.addStringNs;
  state.counters["vector_append_ns"] = peer.vectorNs;
  state.counters["addstring_vs_vector"] = peer.addStringNs / peer.vectorNs;
  std::printf("append at 1M / at 10: %.2f (target under 1.5)\n", large.appendNs / small.appendNs);
  std::printf("repaint at 1M / at 10: %.2f (target under 1.5)\n",
              large.repaintNs / small.repaintNs);
  std::printf("heap bytes per line beyond its text at 1M: %.1f (target under 100)\n",
              large.bytesPerLine);
  std::printf(
      "LB_ADDSTRING / std::vector<std::string> append, formatting included: %.2f "
      "(target under 1.5)\n",
      peer.addStringNs / peer.vectorNs);
  bench::TableRow("`LB_ADDSTRING`, formatting included", bench::Fixed(peer.addStringNs, "ns", 1),
                  "`std::vector<std::string>` append", bench::Fixed(peer.vectorNs, "ns", 1),
                  peer.addStringNs / peer.vectorNs, 2, "", "<= 1.5");
}
BENCHMARK(BM_ListBoxAtScale)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
