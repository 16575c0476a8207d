// The registry's SQLite database: opened on first use, checked before anything is written, and
// one transaction for each registry call.
#pragma once

#include "statement.h"

#include "win32/types.h"

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace win32::registry {

// Several programs may start at once; a writer waits its turn this long rather than fail.
constexpr int kBusyTimeoutMilliseconds = 10000;

class Store {
 public:
  enum class Mode { Read, Write };

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() { Close(); }

  // Runs body in one transaction (BEGIN IMMEDIATE when it writes) and commits when it
  // succeeds; a failure, its own or SQLite's, rolls everything back. Opens the store first.
  LSTATUS Transaction(Mode mode, const std::function<LSTATUS()>& body);

  // Only inside Transaction(): the cached statement for sql, which must be a literal.
  Statement Prepare(const char* sql);

  // Closes the database and lets SQLite go.
  void Close();
  static int Opens();  // successful opens in this process
  // Closes the store, what the WAL holds written into the file and the WAL removed first, when
  // no other program has the store open.
  void FoldWalAndClose();

 private:
  LSTATUS Open(Mode mode);
  bool OpenToRead(const std::string& path);
  int OpenFile(const std::string& path, int flags);
  void CloseDatabase();   // SQLite stays loaded
  void FoldWalOnClose();  // for the next Close()
  void KeepWalBetweenRuns();
  LSTATUS Check();
  bool ReadyToRead();
  LSTATUS CheckSnapshot();
  LSTATUS CheckVersion();
  bool HasOurColumns();
  void EnableWal();
  void CreateSchema();
  void Execute(const char* sql);
  LSTATUS Run(Mode mode, const std::function<LSTATUS()>& body);
  void Abandon();  // rolls back whatever a failure left open
  static int RetryWhileBusy(void* store, int tries);
  static int FoldWhenLong(void* store, sqlite3* db, const char* name, int pages);
  void FoldIfWritten();
  void Fold();  // waits for no one

  sqlite3* db_ = nullptr;
  bool loaded_ = false;    // SQLite acquired, until Close()
  bool folding_ = false;   // in Fold: nothing is waited for
  bool wrote_ = false;     // a commit since the store opened
  bool readOnly_ = false;  // opened for reading only: see AccessTo
  bool reading_ = false;   // opened to read a store that may be written: see OpenToRead
  int64_t version_ = 0;    // the schema version CheckVersion() read
  std::unordered_map<const char*, struct sqlite3_stmt*> statements_;
  std::chrono::steady_clock::time_point busyDeadline_;
};

}  // namespace win32::registry
