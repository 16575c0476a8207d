// A tokenizer of the Windows command-line text.
//
//   name     a word up to a blank; or a quoted text, quotes excluded ("" inside stands for ")
//   option   after a switch character, '-' or '/' (a doubled "--" counts as one), up to a blank,
//            '=' or ':'; the switch is not part of the text; a lone switch is an option of length 0
//   value    after '=' or ':' that ends an option, up to a blank (or quoted, as a name)
//   done     the end of the text
//
// Token points into the tokenizer's own copy of the text (a quoted token with a doubled quote: into
// its unquoted text) and is not zero-terminated; TokenLen is its length. Kind is Start until the
// first NextToken.
#pragma once

#include <cstddef>
#include <string>

class TCmdLine {
 public:
  enum TKind { Start, Name, Option, Value, Done };

  explicit TCmdLine(const char* cmdLine);
  explicit TCmdLine(const std::string& cmdLine) : TCmdLine(cmdLine.c_str()) {}
  TCmdLine(const TCmdLine&) = delete;
  TCmdLine& operator=(const TCmdLine&) = delete;

  // Moves to the next token. With removeCurrent, the current token (its switch or separator
  // included) is first cut out of the text GetLine gives.
  TKind NextToken(bool removeCurrent = false);
  // Back to the start of the (remaining) text.
  void Reset();
  const char* GetLine() const { return buffer_.c_str(); }

  TKind Kind = Start;
  const char* Token = nullptr;
  size_t TokenLen = 0;

 private:
  void Scan();
  void ScanQuoted(size_t pos);
  void ScanWord(size_t pos, bool option);
  void SetToken(TKind kind, size_t begin, size_t length, size_t next);
  void RemoveSpan(size_t begin, size_t end);

  std::string buffer_;
  std::string unquoted_;      // the text of a quoted token that held a doubled quote
  size_t spanBegin_ = 0;      // where the current token's text starts, switch included
  size_t next_ = 0;           // where scanning resumes
  bool afterOption_ = false;  // the current option ended at '=' or ':'
};
