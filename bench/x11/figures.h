// A figure measured in rounds against its peer, and its row in the README's table: the medians,
// the median of the rounds' ratios and their 10th to 90th percentile, and the goal.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "table_row.h"

namespace bench {

inline double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Figure {
  std::vector<double> ours, peer;
  void Add(double o, double p) { ours.push_back(o), peer.push_back(p); }
  std::vector<double> Ratios() const {
    std::vector<double> r;
    for (size_t i = 0; i < ours.size(); ++i) r.push_back(peer[i] > 0 ? ours[i] / peer[i] : 0);
    return r;
  }
};

// goal 0: a figure shown for reference.
inline void Row(const char* what, const Figure& f, const char* unit, int digits, const char* peer,
                double goal) {
  std::vector<double> r = f.Ratios();
  double ratio = Percentile(r, 0.5);
  std::printf("| %s | %.*f %s | %s %.*f %s | %.2f (%.2f-%.2f) | ", what, digits,
              Percentile(f.ours, 0.5), unit, peer, digits, Percentile(f.peer, 0.5), unit, ratio,
              Percentile(r, 0.1), Percentile(r, 0.9));
  if (goal > 0) std::printf("<= %.1f | %s |\n", goal, ratio <= goal ? "yes" : "no");
  else std::printf("(reference) | |\n");
  // Among the other benchmarks' rows every X11 figure says so.
  std::string figure = std::string(what).rfind("X11", 0) == 0 ? what : std::string("X11 ") + what;
  TableRow(figure, Fixed(Percentile(f.ours, 0.5), unit, digits), peer,
           Fixed(Percentile(f.peer, 0.5), unit, digits), ratio, 2,
           Between(Percentile(r, 0.1), Percentile(r, 0.9)),
           goal > 0 ? "<= " + Fixed(goal, "", 1) : "(reference)");
}

}  // namespace bench
