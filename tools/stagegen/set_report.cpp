// Band figures and rank correlations of the ordered set, printed to stderr.
#include "set_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "plan.h"

namespace {

constexpr std::array<int, 8> kBandEdges = {1, 11, 21, 41, 61, 81, 101, kLastGridLevel + 1};
constexpr int kWindowLevels = 10;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ranks with ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < v.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) rank[order[k]] = (double(i) + double(j)) / 2;
    i = j + 1;
  }
  return rank;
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
  return va > 0 && vb > 0 ? c / std::sqrt(va * vb) : 0;
}

void ReportBand(const std::vector<SeatFigures>& seats, int first, int last, Rules::IdeaSet& seen) {
  std::vector<double> least, work, safe, spare, floor;
  std::map<Rules::IdeaSet, int> combos;
  Rules::IdeaSet band = 0;
  for (int s = std::max(1, (first - 1) * kStagesPerLevel); s < last * kStagesPerLevel; ++s) {
    const SeatFigures& f = seats[size_t(s)];
    least.push_back(f.Least);
    work.push_back(f.WorkPerPush);
    safe.push_back(f.OnlySafe);
    spare.push_back(f.Spare);
    floor.push_back(f.Floor);
    ++combos[f.Ideas];
    band |= f.Ideas;
  }
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
  };
  const auto fewer = [](const auto& a, const auto& b) { return a.second < b.second; };
  const auto common = std::max_element(combos.begin(), combos.end(), fewer);
  std::fprintf(stderr,
               "levels %3d-%3d: least %.1f (max %.0f), work/push %.2f, new ideas %s, most common "
               "%s %.2f, only-safe %.2f, spare %.2f, floor %.2f\n",
               first, last, mean(least), *std::max_element(least.begin(), least.end()),
               Median(work), Rules::IdeaNames(band & ~seen).c_str(),
               Rules::IdeaNames(common->first).c_str(),
               double(common->second) / double(least.size()),
               mean(safe), mean(spare), mean(floor));
  seen |= band;
}

}  // namespace

void ReportSet(const std::vector<SeatFigures>& seats) {
  Rules::IdeaSet seen = 0;
  for (size_t b = 0; b + 1 < kBandEdges.size(); ++b) {
    ReportBand(seats, kBandEdges[b], kBandEdges[b + 1] - 1, seen);
  }
  std::vector<double> index, work, visited, least, difficulty;
  for (size_t s = 1; s < seats.size(); ++s) {
    index.push_back(double(s));
    work.push_back(seats[s].WorkPerPush);
    visited.push_back(double(seats[s].Visited));
    least.push_back(seats[s].Least);
    difficulty.push_back(seats[s].Difficulty);
  }
  std::fprintf(stderr,
               "rank correlation with the stage number: work per push %.2f, search work %.2f, "
               "least pushes %.2f, difficulty %.2f\n",
               RankCorrelation(index, work), RankCorrelation(index, visited),
               RankCorrelation(index, least), RankCorrelation(index, difficulty));
  std::fprintf(stderr, "median work per push by ten levels:");
  for (int first = 1; first <= kLastGridLevel; first += kWindowLevels) {
    std::vector<double> w;
    for (int s = std::max(1, (first - 1) * kStagesPerLevel);
         s < std::min(first - 1 + kWindowLevels, kLastGridLevel) * kStagesPerLevel; ++s) {
      w.push_back(seats[size_t(s)].WorkPerPush);
    }
    std::fprintf(stderr, " %.2f", Median(w));
  }
  std::fprintf(stderr, "\n");
}
