// What the port broker costs, as ratios measured in one run: a brokered read against a bare
// round trip of the same record over a Unix socket to another process (the floor any broker
// pays; goal 1.3x), and a dump of 4096 ports in one batch against the same dump done directly
// in this process (goal 2x). With --hardware (in the guest, as root) the daemon and the direct
// dump use the real ports, and the dump is also set against one pread of /dev/port.
//
//   broker_bench [--hardware] [--rounds N]
#include <broker_backend.h>
#include <hardware_backend.h>
#include <machine.h>
#include <sim_backend.h>

#include "temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using broker::Record;

// The median of `rounds` timings of `n` calls, in nanoseconds a call.
double Median(int rounds, int n, const std::function<void()>& call) {
  std::vector<double> t;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) call();
    t.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Pairs of rounds, the two sides interleaved, so that the machine's load falls on both alike.
std::pair<double, double> Paired(int rounds, int n, const std::function<void()>& a,
                                 const std::function<void()>& b) {
  std::vector<double> ta, tb;
  for (int r = 0; r < rounds; ++r) {
    ta.push_back(Median(1, n, a));
    tb.push_back(Median(1, n, b));
  }
  std::sort(ta.begin(), ta.end());
  std::sort(tb.begin(), tb.end());
  return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

// The floor: another process that answers each record with one of the same size.
struct Echo {
  int fd = -1;
  pid_t pid = -1;
  Echo() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) std::exit(1);
    pid = fork();
    if (pid == 0) {
      close(pair[0]);
      Record r;
      while (recv(pair[1], &r, sizeof r, 0) == sizeof r) send(pair[1], &r, sizeof r, 0);
      _exit(0);
    }
    close(pair[1]);
    fd = pair[0];
  }
  ~Echo() {
    close(fd);
    waitpid(pid, nullptr, 0);
  }
  void RoundTrip() const {
    Record r;
    r.port = 0x378;
    if (send(fd, &r, sizeof r, 0) != sizeof r || recv(fd, &r, sizeof r, 0) != sizeof r)
      std::exit(1);
  }
};

struct Daemon {
  pid_t pid = -1;
  std::string socket;
  Daemon(const support::TempDir& dir, bool hardware) {
    socket = dir / "portd.sock";
    std::string policy = dir.File("ports.conf", "root r 0x0-0xffff\n");
    chmod(policy.c_str(), 0644);
    pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      const char* sim = hardware ? nullptr : "--sim";
      // The daemon beside this program: the build tree's, or the guest's copy.
      std::string exe(4096, '\0');
      ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
      exe.resize(n > 0 ? static_cast<size_t>(n) : 0);
      std::string portd = exe.substr(0, exe.rfind('/') + 1) + "trevolo-portd";
      execl(portd.c_str(), portd.c_str(), "--rate", "1e12", "--socket", socket.c_str(), "--policy",
            policy.c_str(), sim, static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500; ++i) {
      struct stat st {};
      if (stat(socket.c_str(), &st) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "broker_bench: the daemon did not start\n");
    std::exit(1);
  }
  ~Daemon() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// goal 0: a figure to compare, with no goal.
void Report(const char* what, double a, const char* against, double b, double goal) {
  std::printf("%-28s %9.0f ns  against %-29s %9.0f ns: %.2fx", what, a, against, b, a / b);
  if (goal > 0) std::printf(" (goal <= %.1fx)", goal);
  std::printf("\n");
}

// Ports 0x1000-0x1fff: nothing the machine's clock or devices change as they are read.
constexpr uint32_t kFirst = 0x1000, kCount = broker::kMaxBatch;

void DumpFigures(trevolo::BrokerBackend& brokered, bool hardware, int rounds) {
  std::unique_ptr<trevolo::Backend> direct;
  if (hardware) direct = std::make_unique<trevolo::HardwareBackend>();
  else direct = std::make_unique<trevolo::SimBackend>(trevolo::Machine{});
  std::vector<Record> dump(kCount);
  auto batch = [&] {
    for (uint32_t i = 0; i < kCount; ++i) {
      dump[i] = Record{};
      dump[i].port = kFirst + i;
    }
    if (brokered.exchange(dump.data(), dump.size()) != trevolo::State::ok) std::exit(1);
  };
  // As the library makes a dump in this process (trevolo-io's): one access a port.
  auto inProcess = [&] {
    for (uint32_t i = 0; i < kCount; ++i) direct->read(kFirst + i, trevolo::Width::byte, false);
  };
  int dumps = hardware ? 3 : 20;
  auto [brokeredDump, directDump] = Paired(rounds, dumps, batch, inProcess);
  Report("4096-port dump in one batch", brokeredDump, "the library's dump in-process", directDump,
         2.0);
  // What the run of reads saves a dump through the broker: one request against one a port.
  std::vector<trevolo::Reading> run(kCount);
  auto readPorts = [&] {
    if (!brokered.read_ports(kFirst, kCount, trevolo::Width::byte, run.data())) std::exit(1);
  };
  auto portByPort = [&] {
    for (uint32_t i = 0; i < kCount; ++i) brokered.read(kFirst + i, trevolo::Width::byte, false);
  };
  auto [runDump, singleDump] = Paired(rounds, hardware ? 1 : 3, readPorts, portByPort);
  Report("4096 reads one a request", singleDump, "the same as one run of reads", runDump, 0);
  if (!hardware) return;
  int fd = open("/dev/port", O_RDONLY | O_CLOEXEC);
  std::vector<uint8_t> bytes(kCount);
  auto preadDump = [&] {
    if (pread(fd, bytes.data(), bytes.size(), kFirst) != static_cast<ssize_t>(bytes.size()))
      std::exit(1);
  };
  auto [b, p] = Paired(rounds, dumps, batch, preadDump);
  Report("4096-port dump in one batch", b, "one pread of /dev/port", p, 0);
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  bool hardware = false;
  int rounds = 31;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--hardware")) hardware = true;
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: broker_bench [--hardware] [--rounds N]\n");
      return 2;
    }
  }
  if (hardware &&
      std::strstr(support::ReadFile("/proc/cmdline").c_str(), "trevolo.harness=1") == nullptr) {
    std::fprintf(stderr, "broker_bench: --hardware runs only in the harness's guest\n");
    return 77;
  }
  support::TempDir dir("broker-bench");
  Daemon daemon(dir, hardware);
  trevolo::BrokerBackend brokered(daemon.socket.c_str());
  Echo echo;
  uint32_t port = hardware ? 0x379 : 0x80;
  int n = hardware ? 200 : 2000;
  auto [read, floor] = Paired(
      rounds, n, [&] { brokered.read(port, trevolo::Width::byte, false); },
      [&] { echo.RoundTrip(); });
  Report("read through the broker", read, "bare socket round trip", floor, 1.3);
  DumpFigures(brokered, hardware, rounds);
  return 0;
}
