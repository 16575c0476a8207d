#include "owl/cmdline.h"

#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSwitch(char c) { return c == '-' || c == '/'; }
bool EndsOption(char c) { return IsBlank(c) || c == '=' || c == ':'; }
}  // namespace

TCmdLine::TCmdLine(const char* cmdLine) : buffer_(cmdLine ? cmdLine : "") { Reset(); }

void TCmdLine::Reset() {
  Kind = Start;
  Token = buffer_.c_str();
  TokenLen = 0;
  spanBegin_ = next_ = 0;
  afterOption_ = false;
}

TCmdLine::TKind TCmdLine::NextToken(bool removeCurrent) {
  if (Kind == Done) return Kind;
  if (removeCurrent && Kind != Start) RemoveSpan(spanBegin_, next_);
  Scan();
  return Kind;
}

void TCmdLine::RemoveSpan(size_t begin, size_t end) {
  buffer_.erase(begin, end - begin);
  next_ = begin;
}

void TCmdLine::SetToken(TKind kind, size_t begin, size_t length, size_t next) {
  Kind = kind;
  Token = buffer_.c_str() + begin;
  TokenLen = length;
  next_ = next;
}

void TCmdLine::Scan() {
  size_t pos = next_;
  if (afterOption_) {
    afterOption_ = false;
    spanBegin_ = pos++;  // the '=' or ':' goes with the value
    if (pos < buffer_.size() && buffer_[pos] == '"') {
      ScanQuoted(pos);
    } else {
      ScanWord(pos, false);
    }
    Kind = Value;
    return;
  }
  while (pos < buffer_.size() && IsBlank(buffer_[pos])) ++pos;
  spanBegin_ = pos;
  if (pos >= buffer_.size()) {
    SetToken(Done, buffer_.size(), 0, buffer_.size());
  } else if (buffer_[pos] == '"') {
    ScanQuoted(pos);
  } else if (IsSwitch(buffer_[pos])) {
    size_t begin = pos + 1;
    if (buffer_[pos] == '-' && begin < buffer_.size() && buffer_[begin] == '-') ++begin;
    ScanWord(begin, true);
  } else {
    ScanWord(pos, false);
  }
}

void TCmdLine::ScanWord(size_t begin, bool option) {
  size_t end = begin;
  while (end < buffer_.size() && !(option ? EndsOption(buffer_[end]) : IsBlank(buffer_[end])))
    ++end;
  afterOption_ = option && end < buffer_.size() && (buffer_[end] == '=' || buffer_[end] == ':');
  SetToken(option ? Option : Name, begin, end - begin, end);
}

void TCmdLine::ScanQuoted(size_t quote) {
  // A doubled quote inside stands for one; only then does the token need a text of its own.
  size_t pos = quote + 1;
  std::string text;
  bool escaped = false;
  while (pos < buffer_.size()) {
    if (buffer_[pos] == '"') {
      if (pos + 1 < buffer_.size() && buffer_[pos + 1] == '"') {
        text += '"';
        escaped = true;
        pos += 2;
        continue;
      }
      break;
    }
    text += buffer_[pos++];
  }
  size_t next = pos < buffer_.size() ? pos + 1 : pos;
  SetToken(Name, quote + 1, text.size(), next);
  if (escaped) {
    unquoted_ = std::move(text);
    Token = unquoted_.c_str();
  }
}
