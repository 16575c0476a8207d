// What a program's start costs in the registry (create the DefaultIcon key, set its default
// value, close it), against the least SQLite can do for the same row: one insert in one
// transaction on a WAL database. Then whole processes: twenty programs starting at once against
// one alone, and twenty trevolo-reg writers at once against one. Each figure is reported as a
// ratio against its peer, measured in one run, with its goal beside it.
#include "registry/registry_control.h"
#include "temp_dir.h"
#include "win32/winreg.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// From exec to exit, each start on its own: the median of a few.
double LoneStart() {
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) {
    Clock::time_point start = Clock::now();
    if (!Succeeded(Spawn({START_PROBE}))) return -1;
    times.push_back(Seconds(Clock::now() - start));
  }
  return Median(times);
}

// Started together; each one's time runs from its own spawn to its exit. The slowest.
double SlowestOfTogether(int programs) {
  std::map<pid_t, Clock::time_point> started;
  for (int i = 0; i < programs; ++i) {
    Clock::time_point start = Clock::now();
    started[Spawn({START_PROBE})] = start;
  }
  double worst = 0;
  for (int i = 0; i < programs; ++i) {
    int status = 0;
    pid_t pid = waitpid(-1, &status, 0);
    if (!started.count(pid) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    worst = std::max(worst, Seconds(Clock::now() - started[pid]));
  }
  return worst;
}

struct Together {
  double ratio = -1;  // the median over paired rounds
  double lone = 0;
  double slowest = 0;
};

// Paired rounds, lone starts right before each start of twenty, so that both meet the same
// load on a shared machine.
Together StartsTogether(int programs) {
  std::vector<double> ratios, lones, slowests;
  for (int round = 0; round < 11; ++round) {
    double lone = LoneStart();
    double slowest = SlowestOfTogether(programs);
    if (lone <= 0 || slowest <= 0) return {};
    ratios.push_back(slowest / lone);
    lones.push_back(lone);
    slowests.push_back(slowest);
  }
  return {Median(ratios), Median(lones), Median(slowests)};
}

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

}  // namespace

int main(int argc, char** argv) {
  support::TempDir temp("trevolo-registry-bench");
  benchDirectory = temp.Path();
  setenv("TREVOLO_REGISTRY", (benchDirectory + "/registry.sqlite").c_str(), 1);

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
  constexpr int kTogether = 20;
  Together together = StartsTogether(kTogether);
  PrintRow("slowest of 20 starts at once / a lone start", together.ratio, "at most 3");
  double one = WriterRounds(1, 100);
  double twenty = WriterRounds(kTogether, 10);
  PrintRow("20 trevolo-reg writers' rounds/s / one writer's",
           one > 0 && twenty > 0 ? twenty / one : -1, "at least 1");
  std::printf(
      "(a lone start %.2f ms, the slowest of 20 %.2f ms; one writer %.0f rounds/s, 20 "
      "writers %.0f)\n",
      together.lone * 1e3, together.slowest * 1e3, one, twenty);
  return 0;
}
