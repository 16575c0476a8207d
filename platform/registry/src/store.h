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
  enum class Mode { read, write };

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() { close(); }

  // Runs body in one transaction (BEGIN IMMEDIATE when it writes) and commits when it
  // succeeds; a failure, its own or SQLite's, rolls everything back. Opens the store first.
  LSTATUS transaction(Mode mode, const std::function<LSTATUS()>& body);

  // Only inside transaction(): the cached statement for sql, which must be a literal.
  Statement prepare(const char* sql);

  void close();

 private:
  LSTATUS open();
  int openFile(const std::string& path);
  LSTATUS check();
  LSTATUS checkVersion();
  void enableWal();
  void createSchema();
  void execute(const char* sql);
  LSTATUS run(Mode mode, const std::function<LSTATUS()>& body);
  void abandon();  // rolls back whatever a failure left open

  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, struct sqlite3_stmt*> statements_;
};

}  // namespace win32::registry
