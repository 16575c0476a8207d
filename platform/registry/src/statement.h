// One prepared statement of the store, borrowed from its cache for the length of one use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace win32::registry {

// Parameters are bound, never spliced into the text: a key name is data. Every failure of
// SQLite throws StoreError; the statement is reset when it goes out of scope.
class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bindBlob(int index, const std::vector<unsigned char>& bytes);

  bool step();  // true while there is a row
  void run();   // for a statement that returns no row

  int64_t integer(int column) const;
  std::string text(int column) const;
  std::vector<unsigned char> blob(int column) const;

 private:
  void check(int code) const;

  sqlite3_stmt* statement_;
};

}  // namespace win32::registry
