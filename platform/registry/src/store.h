// The registry's SQLite database: opened on first use, checked before anything is written, and
// one transaction for each registry call.
#pragma once

#include "statement.h"

#include "win32/types.h"

#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace win32::registry {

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

  void Close();

 private:
  LSTATUS Open();
  int OpenFile(const std::string& path);
  LSTATUS Check();
  LSTATUS CheckVersion();
  void EnableWal();
  void CreateSchema();
  void Execute(const char* sql);
  LSTATUS Run(Mode mode, const std::function<LSTATUS()>& body);
  void Abandon();  // rolls back whatever a failure left open

  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, struct sqlite3_stmt*> statements_;
};

}  // namespace win32::registry
