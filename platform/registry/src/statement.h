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

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, const std::vector<unsigned char>& bytes);

  bool Step();  // true while there is a row
  void Run();   // for a statement that returns no row

  int64_t Integer(int column) const;
  std::string Text(int column) const;
  std::vector<unsigned char> Blob(int column) const;

 private:
  void Check(int code) const;

  sqlite3_stmt* statement_;
};

}  // namespace win32::registry
