#include "status_line.h"

#include <cstring>
#include <vector>

#include "win32/utf8.h"

namespace drivers::terminal {
namespace {

constexpr size_t kShownSetting = 24;  // characters of a setting's value shown at most
constexpr int kMostKept = 6;

// A setting's value shown on screen: printable ASCII only, cut.
std::string Shown(const char* value) {
  std::string out;
  for (const char* p = value; *p && out.size() < kShownSetting; ++p)
    out.push_back(*p >= 0x20 && *p < 0x7f ? *p : '?');
  return out;
}

size_t Width(const std::string& s) { return win32::DecodeUtf8(s).size(); }

struct Item {
  std::string text;
  int keep;  // the higher, the later it is left off
};

}  // namespace

std::string MachineName(const char* backend, const char* machineFile) {
  std::string b = backend ? backend : "";
  if (b.empty() || b == "hardware") return "real ports";
  if (b != "sim") return "no ports: TREVOLO_BACKEND=" + Shown(backend);
  if (!machineFile || !*machineFile) return "simulated machine";
  const char* slash = std::strrchr(machineFile, '/');
  return "simulated machine (" + Shown(slash ? slash + 1 : machineFile) + ")";
}

std::string LabelText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

std::string StatusLine(const StatusFacts& f, int cols) {
  std::vector<Item> items;
  items.push_back({f.machine, kMostKept});
  if (!f.enter.empty())
    items.push_back({(f.enterIsFocus ? "Enter/Space " : "Enter ") + f.enter, 5});
  if (f.spaceToggles) items.push_back({"Space check", 3});
  items.push_back({"Tab next", 4});
  items.push_back({"Esc close", 1});
  if (f.inList) items.push_back({"\u2191\u2193 PgUp PgDn scroll", 2});
  else if (f.hasList) items.push_back({"wheel scrolls list", 2});

  // Left off one by one, the least needed first, until the rest fits.
  for (int below = 0;; ++below) {
    std::string line;
    for (const Item& item : items)
      if (item.keep >= below) line += " " + item.text + " ";
    if (static_cast<int>(Width(line)) <= cols || below == kMostKept) return line;
  }
}

}  // namespace drivers::terminal
