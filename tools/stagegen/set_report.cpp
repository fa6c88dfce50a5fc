// Band figures and rank correlations of the ordered set, printed to stderr.
#include "set_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "plan.h"
#include "statistics.h"

namespace {


// Gathers the stages from the first stage of level `first` to the last stage of level `last` and
// prints one summary line for them. The lower bound is clamped to 1, so stage 0 is never counted.
// `seen` carries the ideas met in earlier bands from call to call.
void ReportBand(const std::vector<SeatFigures>& seats, int first, int last, Rules::IdeaSet& seen) {
  std::vector<double> least, work, safe, spare, floor;
  // Counts the stages for each exact combination of ideas. The most common combination comes from
  // this map.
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
  // The map is ordered by IdeaSet and max_element keeps the first of equal counts, so a tie goes
  // to the smaller idea set.
  const auto fewer = [](const auto& a, const auto& b) { return a.second < b.second; };
  const auto common = std::max_element(combos.begin(), combos.end(), fewer);
  // The most common combination's share is its stage count over the number of stages in the band.
  std::fprintf(stderr,
               "levels %3d-%3d: least %.1f (max %.0f), work/push %.2f, new ideas %s, most common "
               "%s %.2f, only-safe %.2f, spare %.2f, floor %.2f\n",
               first, last, mean(least), *std::max_element(least.begin(), least.end()),
               Median(work), Rules::IdeaNames(band & ~seen).c_str(),
               Rules::IdeaNames(common->first).c_str(),
               double(common->second) / double(least.size()),
               mean(safe), mean(spare), mean(floor));
  // This runs after printing, so this band's own ideas still showed as new on its line.
  seen |= band;
}

}  // namespace

void ReportSet(const std::vector<SeatFigures>& seats) {
  Rules::IdeaSet seen = 0;
  for (size_t b = 0; b < kBandStarts.size(); ++b) {
    // Each band ends one level before the next band starts, and the last band runs to
    // kLastGridLevel.
    const int last = b + 1 < kBandStarts.size() ? kBandStarts[b + 1] - 1 : kLastGridLevel;
    ReportBand(seats, kBandStarts[b], last, seen);
  }
  std::vector<double> index, work, visited, least, difficulty;
  // Starts at 1 to leave out stage 0. `index` is the stage number, so each correlation measures
  // how a figure rises along the play order.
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
  // The windows are kWindowLevels levels wide. The upper end is clamped to kLastGridLevel, so the
  // last window may be shorter.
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
