// A benchmark's figure as one row of the table scripts/bench-table makes from every benchmark of
// one run. Printed beside the benchmark's own report, one field a tab:
//   row  FIGURE  OURS  PEER  PEER'S FIGURE  RATIO  SPREAD  GOAL  [MEASURE]
// GOAL is "<= N" or ">= N", a note may follow; anything else marks a figure shown for reference.
// The goal bounds the ratio, or MEASURE where it names another number (a cost per key, say). A
// ratio that was not measured is "failed", so that the table can never count it as met.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

inline std::string Fixed(double value, const char* unit, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s%s", digits, value, *unit ? " " : "", unit);
  return text;
}

inline std::string Between(double low, double high, int digits = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f-%.*f", digits, low, digits, high);
  return text;
}

// ratio < 0: not measured.
inline void TableRow(const std::string& figure, const std::string& ours, const std::string& peer,
                     const std::string& peerFigure, double ratio, int digits,
                     const std::string& spread, const std::string& goal,
                     const std::string& measure = "") {
  std::string shown = ratio >= 0 ? Fixed(ratio, "", digits) : "failed";
  std::printf("row\t%s\t%s\t%s\t%s\t%s\t%s\t%s%s%s\n", figure.c_str(), ours.c_str(), peer.c_str(),
              peerFigure.c_str(), shown.c_str(), ratio >= 0 ? spread.c_str() : "", goal.c_str(),
              measure.empty() ? "" : "\t", measure.c_str());
  std::fflush(stdout);
}

}  // namespace bench
