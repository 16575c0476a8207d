#include "machine.h"

#include "cmos_clock.h"
#include "outside_file.h"
#include "port_space.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace trevolo {
namespace {

std::vector<std::string_view> words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '=') {
      out.push_back(line.substr(i++, 1));
    } else {
      size_t j = line.find_first_of(" \t\r=", i);
      if (j == std::string_view::npos) j = line.size();
      out.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

// Decimal, or hexadecimal with 0x; no octal surprises from a leading zero.
std::optional<uint32_t> number(std::string_view w) {
  int base = 10;
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    w.remove_prefix(2);
    base = 16;
  }
  uint32_t v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
  if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
  return v;
}

class LineParser {
 public:
  LineParser(std::vector<std::string_view> w, Machine& m, std::array<int, 4>& seen, int line)
      : w_(std::move(w)), m_(m), seen_(seen), line_(line) {}

  // Returns the reason the line is wrong, or an empty text.
  std::string parse() {
    std::string_view key = w_[0];
    if (key == "lpt") return lpt();
    if (key == "fail") return fail();
    if (key == "enable") return enable();
    if (key == "port") return port();
    if (key == "family") return family();
    return "unknown keyword \"" + std::string(key) + "\"";
  }

 private:
  std::string arity(size_t lo, size_t hi, const char* usage) {
    if (w_.size() < lo) return std::string("missing words: ") + usage;
    if (w_.size() > hi) return "extra text \"" + std::string(w_[hi]) + "\"";
    return "";
  }

  std::string port_number(std::string_view w, uint32_t& out) {
    auto v = number(w);
    if (!v) return "bad number \"" + std::string(w) + "\"";
    if (*v > 0xFFFF) return "port " + std::string(w) + " beyond 0xFFFF";
    out = *v;
    return "";
  }

  std::string lpt() {
    if (auto e = arity(3, 3, "lpt <1-3> <port>|none|fail"); !e.empty()) return e;
    auto n = number(w_[1]);
    if (!n || *n < 1 || *n > 3) return "LPT number must be 1, 2 or 3";
    if (seen_[*n - 1]) return "LPT" + std::to_string(*n) + " given twice";
    seen_[*n - 1] = line_;
    Lpt& l = m_.lpts[*n - 1];
    if (w_[2] == "none") {
      l = {Lpt::absent, 0};
    } else if (w_[2] == "fail") {
      l = {Lpt::broken, 0};
    } else {
      uint32_t base = 0;
      if (auto e = port_number(w_[2], base); !e.empty()) return e;
      if (base == 0) return "LPT base 0: write none for no port";
      if (base > 0xFFFD) return "LPT registers run past 0xFFFF";
      l = {Lpt::present, base};
    }
    return "";
  }

  std::string fail() {
    if (auto e = arity(2, 3, "fail <port>[-<port>] [read|write]"); !e.empty()) return e;
    Fault f;
    std::string_view range = w_[1];
    size_t dash = range.find('-');
    if (auto e = port_number(range.substr(0, dash), f.first); !e.empty()) return e;
    f.last = f.first;
    if (dash != std::string_view::npos) {
      if (auto e = port_number(range.substr(dash + 1), f.last); !e.empty()) return e;
      if (f.last < f.first) return "range runs backwards";
    }
    if (w_.size() == 3) {
      if (w_[2] != "read" && w_[2] != "write") return "expected read or write";
      f.on_read = w_[2] == "read";
      f.on_write = w_[2] == "write";
    }
    m_.faults.push_back(f);
    return "";
  }

  std::string enable() {
    if (auto e = arity(2, 2, "enable fail"); !e.empty()) return e;
    if (w_[1] != "fail") return "expected \"enable fail\"";
    m_.enable_fails = true;
    return "";
  }

  std::string port() {
    if (auto e = arity(4, 4, "port <port> = <byte>"); !e.empty()) return e;
    FixedPort p;
    if (auto e = port_number(w_[1], p.port); !e.empty()) return e;
    if (w_[2] != "=") return "expected \"=\"";
    auto v = number(w_[3]);
    if (!v) return "bad number \"" + std::string(w_[3]) + "\"";
    if (*v > 0xFF) return "value wider than a byte";
    p.value = static_cast<uint8_t>(*v);
    m_.fixed.push_back(p);
    return "";
  }

  std::string family() {
    if (auto e = arity(2, 2, "family nt|9x"); !e.empty()) return e;
    if (w_[1] != "nt" && w_[1] != "9x") return "expected nt or 9x";
    if (seen_[3]) return "family given twice";
    seen_[3] = line_;
    m_.nt = w_[1] == "nt";
    return "";
  }

  std::vector<std::string_view> w_;
  Machine& m_;
  std::array<int, 4>& seen_;  // the line that gave LPT1..3 and the family, 0 for none
  int line_;
};

struct Device {
  std::string name;
  uint32_t first, last;
  int line;  // where the file placed it; 0 for the built-in devices
};

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

std::string span(const Device& d) {
  return d.first == d.last ? hex(d.first) : hex(d.first) + "-" + hex(d.last);
}

// Two devices on one port would each answer for the other; the file is refused at the line
// that placed the later of the two.
void refuse_overlaps(const std::array<int, 4>& lines, ParsedMachine& out) {
  std::vector<Device> devices{{"the CMOS", CmosClock::index_port, CmosClock::data_port, 0},
                              {"the POST latch", PortSpace::post_port, PortSpace::post_port, 0}};
  for (size_t i = 0; i < out.machine.lpts.size(); ++i) {
    const Lpt& l = out.machine.lpts[i];
    if (l.kind == Lpt::present)
      devices.push_back({"LPT" + std::to_string(i + 1), l.base, l.base + 2, lines[i]});
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    for (size_t j = i + 1; j < devices.size(); ++j) {
      const Device &a = devices[i], &b = devices[j];
      if (a.last < b.first || b.last < a.first) continue;
      const Device& later = a.line > b.line ? a : b;
      const Device& earlier = &later == &a ? b : a;
      out.error_line = later.line;
      out.error = later.name + " at " + span(later) + " overlaps " + earlier.name + " at " +
                  span(earlier);
      return;
    }
  }
}

}  // namespace

ParsedMachine parse_machine(std::string_view text) {
  ParsedMachine out;
  std::array<int, 4> seen{};
  int line_no = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++line_no;
    auto w = words(line);
    if (w.empty()) continue;
    std::string why = LineParser(std::move(w), out.machine, seen, line_no).parse();
    if (!why.empty()) {
      out.error_line = line_no;
      out.error = why;
      return out;
    }
  }
  refuse_overlaps(seen, out);
  return out;
}

ParsedMachine load_machine(const std::string& path) {
  FileText file = read_regular_file(path, kMaxMachineFileBytes, "a machine file");
  if (!file.error.empty()) {
    ParsedMachine out;
    out.error = file.error;
    return out;
  }
  return parse_machine(file.text);
}

std::string describe(const ParsedMachine& parsed, const std::string& path) {
  std::string where = "trevolo: " + path;
  if (parsed.error_line > 0) where += ":" + std::to_string(parsed.error_line);
  return where + ": " + parsed.error;
}

}  // namespace trevolo
