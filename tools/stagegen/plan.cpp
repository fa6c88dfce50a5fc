// Bands of the stage set. The first levels stay short and gentle, since they teach the push-all
// rule; after them the least pushes climb and the spare shrinks, so each band asks more than the
// last to the end of the grid. Rooms grow with the pushes: longer solutions need room to haul.
#include "plan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstHoleLevel = 16;
// Two stages in five from the first hole level, comfortably above a third.
constexpr int kHolePeriod = 5;
// No level of the grid reaches the stages past it; they keep a middle band, which also keeps the
// generator's run short.
constexpr int kPastGridPushes = 14;

// Least pushes climbing linearly from `from` at stage `first` to `to` at stage `last`.
int Ramp(int stage, int first, int last, int from, int to) {
  return from + static_cast<int>(std::lround(double(to - from) * (stage - first) / (last - first)));
}

}  // namespace

int LevelOf(int stage) { return stage / kStagesPerLevel + 1; }

StagePlan PlanFor(int stage) {
  const int level = LevelOf(stage);
  StagePlan plan;
  if (level == 1) {
    plan.Pushes = 5;
  } else if (level <= 10) {
    plan.Pushes = Ramp(stage, 4, 39, 5, 8);
  } else if (level <= 40) {
    plan.Pushes = Ramp(stage, 40, 159, 8, 10);
  } else if (level <= 80) {
    plan.Pushes = Ramp(stage, 160, 319, 10, 13);
  } else if (level <= 101) {
    plan.Pushes = Ramp(stage, 320, 403, 13, 16);
  } else if (level <= kLastGridLevel) {
    plan.Pushes = Ramp(stage, 404, 483, 16, 18);
  } else {
    plan.Pushes = kPastGridPushes;
  }
  plan.Spare = level <= 20 ? 2 : level <= 100 ? 1 : 0;
  plan.Holes = level >= kFirstHoleLevel && (stage % kHolePeriod == 0 || stage % kHolePeriod == 2);
  // Rooms from about 75 cells at the start to about 150 at the end of the grid.
  const int grown = std::min(stage, 483);
  plan.MinCells = 72 + grown * 60 / 483;
  plan.MaxCells = plan.MinCells + 45;
  plan.Gentle = level == 1;
  plan.Candidates = level == 1 ? 2 : level <= 40 ? 3 : level <= 80 ? 2 : 1;
  return plan;
}
