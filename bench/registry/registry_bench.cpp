// What a program's start costs in the registry (create the DefaultIcon key, set its default
// value, close it), against the least SQLite can do for the same row: one insert in one
// transaction on a WAL database. Then whole processes, on an idle machine and with a busy loop on
// every core: twenty programs starting at once against one alone, a hundred against a hundred
// that open no registry, and twenty trevolo-reg writers at once against one. Each figure is
// reported as a ratio against its peer, measured in one run, with its goal beside it.
#include "registry/registry_control.h"
#include "table_row.h"
#include "temp_dir.h"
#include "win32/winreg.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char kIconPath[] = "/opt/trevolo/bin/kestrin";

std::string benchDirectory;

void ProgramStartRound(benchmark::State& state) {
  for (auto _ : state) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", 0,
                                     const_cast<LPSTR>(""), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                     nullptr, &key, nullptr);
    status |= RegSetValueA(key, nullptr, REG_SZ, kIconPath, std::strlen(kIconPath));
    status |= RegCloseKey(key);
    if (status != ERROR_SUCCESS) state.SkipWithError("a registry call failed");
  }
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::exit(1);
  }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::exit(1);
  }
  return statement;
}

void Step(sqlite3_stmt* statement) {
  sqlite3_step(statement);
  sqlite3_reset(statement);
}

// The same settings as the registry's store: WAL, synchronous NORMAL.
void BareInsert(benchmark::State& state) {
  std::string file = benchDirectory + "/bare.sqlite";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  Exec(db, "PRAGMA journal_mode = WAL");
  Exec(db, "PRAGMA synchronous = NORMAL");
  Exec(db,
       "CREATE TABLE IF NOT EXISTS value (key INTEGER, name TEXT, type INTEGER, data BLOB,"
       " UNIQUE (key, name))");
  sqlite3_stmt* begin = Prepare(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* insert = Prepare(
      db, "INSERT OR REPLACE INTO value (key, name, type, data) VALUES (4, '', 1, ?1)");
  sqlite3_stmt* commit = Prepare(db, "COMMIT");
  sqlite3_bind_blob(insert, 1, kIconPath, sizeof kIconPath, SQLITE_STATIC);
  for (auto _ : state) {
    Step(begin);
    Step(insert);
    Step(commit);
  }
  sqlite3_finalize(begin);
  sqlite3_finalize(insert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}

// A program's first call: the store opened and checked (quick_check, the schema, WAL mode).
// Another connection stays open, as another program would, so that closing does not fold the
// WAL, as a program's exit does not.
void OpenAndCheck(benchmark::State& state) {
  sqlite3* other = nullptr;
  sqlite3_open_v2((benchDirectory + "/registry.sqlite").c_str(), &other, SQLITE_OPEN_READWRITE,
                  nullptr);
  for (auto _ : state) {
    win32::registry::CloseStore();
    char data[64];
    LONG size = sizeof data;
    LSTATUS status = RegQueryValueA(HKEY_CLASSES_ROOT, "Kestrin.Application\\DefaultIcon", data,
                                    &size);
    if (status != ERROR_SUCCESS) state.SkipWithError("a registry call failed");
  }
  sqlite3_close(other);
}

// The least for the same: open the file and read one row.
void BareOpen(benchmark::State& state) {
  std::string file = benchDirectory + "/registry.sqlite";
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* read = Prepare(db, "SELECT data FROM value LIMIT 1");
    sqlite3_step(read);
    sqlite3_finalize(read);
    sqlite3_close(db);
  }
}

BENCHMARK(ProgramStartRound);
BENCHMARK(BareInsert);
BENCHMARK(OpenAndCheck);
BENCHMARK(BareOpen);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool Succeeded(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The probes write their process id and the moment they are done here (start_probe.cpp).
int g_doneRead = -1;

// Each probe's own last moment, by process id, from what the probes wrote since the last call.
std::map<pid_t, Clock::time_point> DoneTimes() {
  std::map<pid_t, Clock::time_point> done;
  long long report[2];
  while (read(g_doneRead, report, sizeof report) == sizeof report) {
    done[static_cast<pid_t>(report[0])] = Clock::time_point(std::chrono::nanoseconds(report[1]));
  }
  return done;
}

// Starts measured two ways. As a user meets them: all released at one moment from a barrier
// (forked beforehand, each waiting to exec the program), each until the program's own last
// moment. And as measured before: each from the bench's own spawn to the bench's wait
// returning. Spawned one after another, the programs hardly overlapped (a spawn waits for the
// child's exec), and the slowest time was mostly the bench spawning the rest (a hundred took
// 21 ms idle, 259 at load, against a start's 1 and 8); at load it also held the time the bench
// waited for a core to reap them. The slowest of each, and the context switches a start made in
// the barrier's run: voluntary (a sleep or a wait for a lock, each of which may cost a whole time
// slice when every core is busy; the wait at the barrier counts one) and preempted.
struct Times {
  double reaped = 0, done = 0;
  double switches = 0;     // voluntary, the mean per start
  double involuntary = 0;  // preempted, the mean per start
};

// As before: spawned one after another, each from its spawn to the bench's wait. The slowest.
double SlowestSpawned(int programs, const std::vector<std::string>& args) {
  std::map<pid_t, Clock::time_point> started;
  for (int i = 0; i < programs; ++i) {
    Clock::time_point start = Clock::now();
    started[Spawn(args)] = start;
  }
  double worst = 0;
  for (int i = 0; i < programs; ++i) {
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (!started.count(pid) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    worst = std::max(worst, Seconds(Clock::now() - started[pid]));
  }
  DoneTimes();
  return worst;
}

// Forked children waiting at a barrier, released together to exec the program: from the
// release to the slowest program's own last moment.
Times SlowestReleased(int programs, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int ready[2], barrier[2];
  if (quiet < 0 || pipe2(ready, O_CLOEXEC) != 0 || pipe2(barrier, O_CLOEXEC) != 0) return {-1, -1};
  std::vector<pid_t> children;
  for (int i = 0; i < programs; ++i) {
    pid_t pid = fork();
    if (pid == 0) {  // only async-signal-safe calls until the exec
      char go = 0;
      dup2(quiet, 1);
      close(barrier[1]);
      if (write(ready[1], &go, 1) != 1 || read(barrier[0], &go, 1) != 0) _exit(3);
      execve(argv[0], argv.data(), environ);
      _exit(4);
    }
    if (pid > 0) children.push_back(pid);
  }
  close(quiet);
  close(ready[1]);
  close(barrier[0]);
  char byte;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (read(ready[0], &byte, 1) != 1) break;
  }
  close(ready[0]);
  Clock::time_point released = Clock::now();
  close(barrier[1]);
  Times times;
  bool failed = static_cast<int>(children.size()) != programs;
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    rusage usage{};
    pid_t pid = wait4(-1, &status, 0, &usage);
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    times.switches += static_cast<double>(usage.ru_nvcsw) / programs;
    times.involuntary += static_cast<double>(usage.ru_nivcsw) / programs;
  }
  std::map<pid_t, Clock::time_point> done = DoneTimes();
  for (pid_t pid : children) {
    auto finished = done.find(pid);
    if (finished == done.end()) failed = true;
    else times.done = std::max(times.done, Seconds(finished->second - released));
  }
  if (failed) return {-1, -1};
  return times;
}

Times SlowestOfTogether(int programs, const std::vector<std::string>& args) {
  Times times = SlowestReleased(programs, args);
  if (times.done > 0) times.reaped = SlowestSpawned(programs, args);
  if (times.reaped <= 0) return {-1, -1};
  return times;
}

// From exec to exit, each start on its own: the median of a few.
Times LoneStart() {
  std::vector<double> reaped, done, switches, involuntary;
  for (int i = 0; i < 5; ++i) {
    Times one = SlowestOfTogether(1, {START_PROBE});
    if (one.done <= 0) return one;
    reaped.push_back(one.reaped);
    done.push_back(one.done);
    switches.push_back(one.switches);
    involuntary.push_back(one.involuntary);
  }
  return {Median(reaped), Median(done), Median(switches), Median(involuntary)};
}

constexpr int kRounds = 21;

// Rounds of the measures one right after the other, so that all meet the same load on a shared
// machine: each measure's Times, round by round.
std::vector<std::vector<Times>> Rounds(const std::vector<std::function<Times()>>& measures) {
  std::vector<std::vector<Times>> times(measures.size());
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t m = 0; m < measures.size(); ++m) {
      Times one = measures[m]();
      if (one.done <= 0) return {};
      times[m].push_back(one);
    }
  }
  return times;
}

// One figure over the rounds: the median ratio, the lowest and highest, and the medians of the
// peer's and the starts' times.
struct Ratio {
  double ratio = -1, low = 0, high = 0;
  double peer = 0, ours = 0;
};

Ratio Compare(const std::vector<Times>& peer, const std::vector<Times>& ours,
              double Times::*figure) {
  if (peer.empty()) return {};
  std::vector<double> ratios, peers, ourTimes;
  for (std::size_t i = 0; i < peer.size(); ++i) {
    ratios.push_back(ours[i].*figure / peer[i].*figure);
    peers.push_back(peer[i].*figure);
    ourTimes.push_back(ours[i].*figure);
  }
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  return {Median(ratios), *low, *high, Median(peers), Median(ourTimes)};
}

double MedianOf(const std::vector<Times>& rounds, double Times::*figure) {
  std::vector<double> values;
  for (const Times& t : rounds) values.push_back(t.*figure);
  return values.empty() ? 0 : Median(values);
}

struct Together {
  Ratio done;                             // to the programs' own end: the figure
  Ratio reaped;                           // to the bench's wait returning, as measured before
  double switches = 0, peerSwitches = 0;  // voluntary, per start: the median of the rounds' means
  double involuntary = 0, peerInvoluntary = 0;
};

Together Against(const std::vector<Times>& peer, const std::vector<Times>& ours) {
  return {Compare(peer, ours, &Times::done),   Compare(peer, ours, &Times::reaped),
          MedianOf(ours, &Times::switches),    MedianOf(peer, &Times::switches),
          MedianOf(ours, &Times::involuntary), MedianOf(peer, &Times::involuntary)};
}

// A busy loop on every core, at the programs' own priority, for as long as it lives: the
// machine at load, as a desktop building something is.
class CpuHogs {
 public:
  CpuHogs() {
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < cores; ++i) {
      pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a bench cut short leaves no loop spinning
        if (getppid() == 1) _exit(0);
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~CpuHogs() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  CpuHogs(const CpuHogs&) = delete;
  CpuHogs& operator=(const CpuHogs&) = delete;
  std::size_t Count() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

// Rounds per second of writers running trevolo-reg add one after another, each on a value of
// its own.
double WriterRounds(int writers, int rounds) {
  std::vector<std::thread> threads;
  std::vector<int> failures(static_cast<std::size_t>(writers));
  Clock::time_point start = Clock::now();
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([w, rounds, &failures] {
      for (int r = 0; r < rounds; ++r) {
        pid_t pid = Spawn({REGISTRY_TOOL, "add", "HKCU\\Bench\\w" + std::to_string(w), "/v", "n",
                           "/t", "REG_DWORD", "/d", std::to_string(r), "/f"});
        if (!Succeeded(pid)) ++failures[static_cast<std::size_t>(w)];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  double elapsed = Seconds(Clock::now() - start);
  for (int failed : failures) {
    if (failed) return -1;
  }
  return writers * rounds / elapsed;
}

void PrintRow(const char* figure, double ratio, const char* goal) {
  if (ratio < 0) {
    std::printf("%-46s %8s  %s\n", figure, "failed", goal);
  } else {
    std::printf("%-46s %8.2f  %s\n", figure, ratio, goal);
  }
}

constexpr int kTogether = 20;
constexpr int kMany = 100;

// Twenty at once against one alone, and against twenty of the same program that open no
// registry, which is what the machine alone makes of twenty starts against one; a hundred
// against a hundred that open none.
struct Starts {
  Together twenty, twentyFloor, twentyAgainstFloor, hundred;
};

Starts MeasureStarts() {
  auto together = [](int programs) {
    return [programs] { return SlowestOfTogether(programs, {START_PROBE}); };
  };
  auto floor = [](int programs) {
    return [programs] { return SlowestOfTogether(programs, {START_PROBE, "--no-registry"}); };
  };
  Starts s;
  std::vector<std::vector<Times>> twenty = Rounds(
      {LoneStart, floor(kTogether), together(kTogether)});
  if (twenty.empty()) twenty.assign(3, {});
  s.twenty = Against(twenty[0], twenty[2]);
  s.twentyFloor = Against(twenty[0], twenty[1]);
  s.twentyAgainstFloor = Against(twenty[1], twenty[2]);
  std::vector<std::vector<Times>> hundred = Rounds({floor(kMany), together(kMany)});
  if (hundred.empty()) hundred.assign(2, {});
  s.hundred = Against(hundred[0], hundred[1]);
  return s;
}

// scripts/bench-table's rows: the slowest start, released together with the others, to its own
// end, against its peer's, medians of the rounds; the spread the rounds' lowest and highest ratio.
void PrintTableRows(const Starts& idle, const Starts& load) {
  const struct {
    const char* figure;
    const char* peer;
    const Together& together;
    const char* goal;
  } rows[] = {
      {"twenty starts at once, slowest, idle", "one start alone", idle.twenty, "<= 2"},
      {"twenty starts at once, slowest, a busy loop on every core", "one start alone", load.twenty,
       "<= 2"},
      {"twenty opening no registry at once, slowest, idle", "one start alone", idle.twentyFloor,
       "(the floor of the two above)"},
      {"twenty opening no registry at once, slowest, a busy loop on every core", "one start alone",
       load.twentyFloor, "(the floor of the two above)"},
      {"twenty starts at once, idle", "twenty opening no registry", idle.twentyAgainstFloor,
       "(reference)"},
      {"twenty starts at once, a busy loop on every core", "twenty opening no registry",
       load.twentyAgainstFloor, "(reference)"},
      {"a hundred starts at once, idle", "a hundred opening no registry", idle.hundred, "<= 1.2"},
      {"a hundred starts at once, a busy loop on every core", "a hundred opening no registry",
       load.hundred, "<= 1.2"},
  };
  for (const auto& row : rows) {
    const Ratio& r = row.together.done;
    bench::TableRow(row.figure, bench::Fixed(r.ours * 1e3, "ms", 2), row.peer,
                    bench::Fixed(r.peer * 1e3, "ms", 2), r.ratio, 2, bench::Between(r.low, r.high),
                    row.goal);
  }
}

void PrintStartRow(const char* figure, const Ratio& ratio, const char* goal) {
  if (ratio.ratio < 0) {
    std::printf("%-50s %8s  %s\n", figure, "failed", goal);
  } else {
    std::printf("%-50s %8.2f  %s\n", figure, ratio.ratio, goal);
  }
}

// Many starts at once on the machine as it is, then with a busy loop on every core. Other work
// on the machine is no part of the figures: the load average says how much there was. Each
// start's time runs from the bench's spawn to the program's own last moment; the figure to the
// bench's wait returning, as it was measured before, is printed beside it.
void ReportStarts() {
  double before[1] = {0}, during[1] = {0};
  getloadavg(before, 1);
  Starts idle = MeasureStarts(), load;
  std::size_t hogs = 0;
  {
    CpuHogs hog;
    hogs = hog.Count();
    load = MeasureStarts();
    getloadavg(during, 1);
  }
  const struct {
    const char* figure;
    const Together& together;
    const char* goal;
  } rows[] = {
      {"slowest of 20 at once / a lone start, idle", idle.twenty, "at most 2"},
      {"slowest of 20 at once / a lone start, load", load.twenty, "at most 2"},
      {"20 opening no registry / a lone start, idle", idle.twentyFloor, "(its floor)"},
      {"20 opening no registry / a lone start, load", load.twentyFloor, "(its floor)"},
      {"20 at once / 20 opening no registry, idle", idle.twentyAgainstFloor, ""},
      {"20 at once / 20 opening no registry, load", load.twentyAgainstFloor, ""},
      {"100 at once / 100 opening no registry, idle", idle.hundred, "at most 1.2"},
      {"100 at once / 100 opening no registry, load", load.hundred, "at most 1.2"},
  };
  for (const auto& row : rows) PrintStartRow(row.figure, row.together.done, row.goal);
  std::printf(
      "(%d rounds each; load: a busy loop on each of %zu cores; load average %.1f before the "
      "idle rounds, %.1f during the loaded ones)\n",
      kRounds, hogs, before[0], during[0]);
  for (const auto& row : rows) {
    const Together& t = row.together;
    std::printf(
        "(%s: ratios %.2f to %.2f; peer %.2f ms, ours %.2f ms; to the bench's wait %.2f, "
        "%.2f to %.2f, peer %.2f ms, ours %.2f ms; voluntary switches a start %.1f, peer %.1f; "
        "preempted %.1f, peer %.1f)\n",
        row.figure, t.done.low, t.done.high, t.done.peer * 1e3, t.done.ours * 1e3, t.reaped.ratio,
        t.reaped.low, t.reaped.high, t.reaped.peer * 1e3, t.reaped.ours * 1e3, t.switches,
        t.peerSwitches, t.involuntary, t.peerInvoluntary);
  }
  PrintTableRows(idle, load);
  std::printf(
      "note\tregistry_bench: load average %.1f before the idle rounds, %.1f during the "
      "loaded ones (a busy loop on each of %zu cores)\n",
      before[0], during[0], hogs);
}

void ReportWriters() {
  double one = WriterRounds(1, 100);
  double twenty = WriterRounds(kTogether, 10);
  PrintRow("20 trevolo-reg writers' rounds/s / one writer's",
           one > 0 && twenty > 0 ? twenty / one : -1, "at least 1");
  std::printf("(one writer %.0f rounds/s, 20 writers %.0f)\n", one, twenty);
  bench::TableRow("twenty `trevolo-reg` writers, rounds/s", bench::Fixed(twenty, "", 0),
                  "one writer", bench::Fixed(one, "", 0), one > 0 && twenty > 0 ? twenty / one : -1,
                  2, "", ">= 1");
}

}  // namespace

int main(int argc, char** argv) {
  support::TempDir temp("trevolo-registry-bench");
  benchDirectory = temp.Path();
  setenv("TREVOLO_REGISTRY", (benchDirectory + "/registry.sqlite").c_str(), 1);
  int done[2];
  if (pipe2(done, O_NONBLOCK) != 0) return 1;
  g_doneRead = done[0];
  fcntl(done[0], F_SETFD, FD_CLOEXEC);
  setenv("TREVOLO_PROBE_CLOCK_FD", std::to_string(done[1]).c_str(), 1);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  win32::registry::CloseStore();

  std::printf("\n%-46s %8s  %s\n", "figure", "ratio", "goal");
  auto round = reporter.times.find("ProgramStartRound");
  auto bare = reporter.times.find("BareInsert");
  if (round != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
    PrintRow("program start round / bare SQLite insert", round->second / bare->second, "");
  }
  auto open = reporter.times.find("OpenAndCheck");
  auto bareOpen = reporter.times.find("BareOpen");
  if (open != reporter.times.end() && bareOpen != reporter.times.end() && bareOpen->second > 0) {
    PrintRow("store open and checks / bare SQLite open", open->second / bareOpen->second, "");
  }
  ReportStarts();
  ReportWriters();
  return 0;
}
