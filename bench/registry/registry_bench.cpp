// What a program's start costs in the registry (create the DefaultIcon key, set its default
// value, close it), against the least SQLite can do for the same row: one insert in one
// transaction on a WAL database. Reported as the ratio of the two, measured in one run.
#include "registry/registry_control.h"
#include "temp_dir.h"
#include "win32/winreg.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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

BENCHMARK(ProgramStartRound);
BENCHMARK(BareInsert);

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

}  // namespace

int main(int argc, char** argv) {
  support::TempDir temp("trevolo-registry-bench");
  benchDirectory = temp.path();
  setenv("TREVOLO_REGISTRY", (benchDirectory + "/registry.sqlite").c_str(), 1);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  win32::registry::CloseStore();

  auto round = reporter.times.find("ProgramStartRound");
  auto bare = reporter.times.find("BareInsert");
  if (round == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0) {
    return 0;
  }
  std::printf("program start round / bare SQLite insert: %.2f\n", round->second / bare->second);
  return 0;
}
