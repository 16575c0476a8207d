/*
 * Runs one prepared SQLite statement for the store: parameters are bound first, then stepping
 * produces rows, and the column readers copy the current row out. Bind calls return the statement,
 * so they chain. Binding and stepping send their result codes through one check, which throws on
 * failure.
 */
#include "statement.h"

#include "store_error.h"

#include "sqlite_library.h"

namespace win32::registry {

// The statement goes back to the store's cache, not to SQLite. Reset ends its run, and clearing is
// separate because a reset keeps the bound values, which the next user would inherit.
Statement::~Statement() {
  Sqlite().reset(statement_);
  Sqlite().clearBindings(statement_);
}

// Only SQLITE_OK passes, so Step() must sort out SQLITE_ROW and SQLITE_DONE before calling this.
void Statement::Check(int code) const {
  if (code != SQLITE_OK) {
    FailWith(StatusFromSqlite(code, Sqlite().systemErrno(Sqlite().dbHandle(statement_))));
  }
}

Statement& Statement::Bind(int index, int64_t value) {
  Check(Sqlite().bindInt64(statement_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // An empty view may have no pointer, which SQLite would take for NULL.
  Check(Sqlite().bindText(statement_, index, text.data() ? text.data() : "",
                          static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::BindBlob(int index, const std::vector<unsigned char>& bytes) {
  // A zero-length blob must still be a blob, not NULL.
  static const unsigned char none = 0;
  Check(Sqlite().bindBlob(statement_, index, bytes.empty() ? &none : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  int code = Sqlite().step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Check(code);
  return false;
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Integer(int column) const { return Sqlite().columnInt64(statement_, column); }

std::string Statement::Text(int column) const {
  // Text is fetched before its length: the fetch may convert the value, which changes the byte
  // count.
  const unsigned char* text = Sqlite().columnText(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(Sqlite().columnBytes(statement_, column)))
              : std::string();
}

std::vector<unsigned char> Statement::Blob(int column) const {
  const auto* bytes = static_cast<const unsigned char*>(Sqlite().columnBlob(statement_, column));
  auto size = static_cast<std::size_t>(Sqlite().columnBytes(statement_, column));
  return bytes ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>();
}

}  // namespace win32::registry
