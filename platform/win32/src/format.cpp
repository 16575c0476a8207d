// wsprintfA and wvsprintfA: the Windows formatter. Conversions %d %i %u %x %X %c %s %p and %%,
// flags '-', '#' and '0' (in that order, as Windows reads them), a width, a precision (the most
// characters of a %s, the fewest digits of a number), and the 'l' and 'h' size prefixes (Win32's
// long is 32 bits, so 'l' changes nothing). A conversion it does not know drops the '%' and what
// came with it and copies the character itself, as Windows does. The output is cut at 1024
// characters, and always terminated.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "win32/winuser.h"

namespace {

constexpr size_t kMaxChars = 1024;

struct Spec {
  bool left = false;
  bool prefix = false;  // '#': 0x before a hexadecimal number
  bool zero = false;
  bool isShort = false;
  size_t width = 0;
  size_t precision = 0;  // 0: none; Windows reads "%.0s" as the whole string
  char type = 0;
};

// Reads what follows a '%'; returns the characters used, the conversion's included.
size_t Parse(const char* p, Spec& spec) {
  const char* start = p;
  if (*p == '-') spec.left = true, ++p;
  if (*p == '#') spec.prefix = true, ++p;
  if (*p == '0') spec.zero = true, ++p;
  for (; *p >= '0' && *p <= '9'; ++p) spec.width = spec.width * 10 + static_cast<size_t>(*p - '0');
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      spec.precision = spec.precision * 10 + static_cast<size_t>(*p - '0');
    }
  }
  if (*p == 'l') ++p;
  else if (*p == 'h') spec.isShort = true, ++p;
  spec.type = *p;
  return static_cast<size_t>(p - start) + (*p ? 1 : 0);
}

class Output {
 public:
  explicit Output(char* buffer) : out_(buffer) {}
  bool Full() const { return used_ >= kMaxChars; }
  void Put(char c) {
    if (!Full()) out_[used_++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
  void Repeat(char c, size_t n) {
    for (; n > 0 && !Full(); --n) Put(c);
  }
  int Finish() {
    out_[used_] = '\0';
    return static_cast<int>(used_);
  }

 private:
  char* out_;
  size_t used_ = 0;
};

void PutPadded(Output& out, const Spec& spec, std::string_view body) {
  size_t pad = spec.width > body.size() ? spec.width - body.size() : 0;
  if (!spec.left) out.Repeat(' ', pad);
  out.Put(body);
  if (spec.left) out.Repeat(' ', pad);
}

// sign, "0x", then zeros up to the precision (or, with '0', up to the width), then the digits.
void PutNumber(Output& out, const Spec& spec, std::string_view digits, bool negative) {
  std::string_view head = negative ? "-" : spec.prefix ? (spec.type == 'x' ? "0x" : "0X") : "";
  size_t fewest = spec.precision;
  if (spec.zero && !spec.left && spec.width > head.size() + fewest) {
    fewest = spec.width - head.size();
  }
  size_t zeros = fewest > digits.size() ? fewest - digits.size() : 0;
  size_t length = head.size() + zeros + digits.size();
  size_t pad = spec.width > length ? spec.width - length : 0;
  if (!spec.left) out.Repeat(' ', pad);
  out.Put(head);
  out.Repeat('0', zeros);
  out.Put(digits);
  if (spec.left) out.Repeat(' ', pad);
}

// The digits of v in base 10 or 16, at the end of the buffer: snprintf would cost a Read's log
// line more than the rest of its formatting.
std::string_view Digits(uint64_t v, unsigned base, bool upper, char (&buffer)[32]) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char* end = buffer + sizeof buffer;
  char* at = end;
  do {
    *--at = set[v % base];
    v /= base;
  } while (v != 0);
  return std::string_view(at, static_cast<size_t>(end - at));
}

void Convert(Output& out, const Spec& spec, va_list& args) {
  char digits[32];
  switch (spec.type) {
    case 'd':
    case 'i': {
      int v = va_arg(args, int);
      if (spec.isShort) v = static_cast<short>(v);
      uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
      PutNumber(out, spec, Digits(magnitude, 10, false, digits), v < 0);
      return;
    }
    case 'u':
    case 'x':
    case 'X': {
      unsigned v = va_arg(args, unsigned);
      if (spec.isShort) v = static_cast<unsigned short>(v);
      Spec number = spec;
      number.prefix = spec.prefix && spec.type != 'u';
      PutNumber(out, number, Digits(v, spec.type == 'u' ? 10 : 16, spec.type == 'X', digits),
                false);
      return;
    }
    case 'p': {
      void* v = va_arg(args, void*);
      int n = std::snprintf(digits, sizeof digits, "%0*jX", static_cast<int>(2 * sizeof v),
                            static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(v)));
      PutPadded(out, spec, std::string_view(digits, static_cast<size_t>(n)));
      return;
    }
    case 'c': {
      char c = static_cast<char>(va_arg(args, int));
      PutPadded(out, spec, std::string_view(&c, 1));
      return;
    }
    case 's': {
      const char* s = va_arg(args, const char*);
      if (!s) s = "(null)";
      size_t n = spec.precision ? strnlen(s, spec.precision) : std::strlen(s);
      PutPadded(out, spec, std::string_view(s, n));
      return;
    }
    default: return;
  }
}

bool Known(char type) { return type && std::strchr("diuxXpcs", type); }

}  // namespace

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args) {
  if (!buffer) return 0;
  Output out(buffer);
  va_list ap;
  va_copy(ap, args);
  const char* p = format ? format : "";
  while (*p && !out.Full()) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    ++p;
    if (*p == '%') {
      out.Put(*p++);
      continue;
    }
    Spec spec;
    size_t used = Parse(p, spec);
    if (!Known(spec.type)) {
      p += used > 0 && spec.type ? used - 1 : used;  // the unknown character is copied next
      continue;
    }
    p += used;
    Convert(out, spec, ap);
  }
  va_end(ap);
  return out.Finish();
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(buffer, format, args);
  va_end(args);
  return n;
}
