// Median and rank correlation for the play order and the run's summary.
#include "statistics.h"

#include <algorithm>
#include <cmath>

namespace {

// Ranks with ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& v) {
  // Ranks are found by sorting the indices by value; ties are then given one shared rank, so their
  // order after the sort does not matter.
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < v.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  // Each pass covers one run of equal values, positions i to j in sorted order, and gives all of
  // them the mean of those positions. Ranks start at 0: for {5, 1, 5} the sorted order is 1, 5, 5,
  // so 1 gets 0 and both 5s get (1 + 2) / 2 = 1.5.
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) rank[order[k]] = (double(i) + double(j)) / 2;
    i = j + 1;
  }
  return rank;
}

}  // namespace

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // Empty input gives 0. An even count averages the two middle values, so {4, 1, 3, 2} gives (2 +
  // 3) / 2 = 2.5.
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double n = double(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ma += ra[i] / n;
    mb += rb[i] / n;
  }
  double c = 0, va = 0, vb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    c += (ra[i] - ma) * (rb[i] - mb);
    va += (ra[i] - ma) * (ra[i] - ma);
    vb += (rb[i] - mb) * (rb[i] - mb);
  }
  // If either list has all values equal, or fewer than two entries, its rank spread is zero, and 0
  // is returned instead of dividing by zero.
  return va > 0 && vb > 0 ? c / std::sqrt(va * vb) : 0;
}
