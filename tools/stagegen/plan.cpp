// Bands of the stage set. The first levels stay short and gentle, since they teach the push-all
// rule; after them the least pushes climb and the spare shrinks, so each band asks more than the
// last to the end of the grid. Rooms are carved a little bigger than they end: what no solution
// needs is trimmed away afterwards. Styles take turns, so neighbouring stages differ.
#include "plan.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstHoleLevel = 16;
// The player matters from the first level after the gentle one: stages of levels 2 to 15 are put
// in order together, so any of them may land on level 11 or later.
constexpr int kPlayerMattersLevel = 2;
constexpr int kBlocksHoldBlocksLevel = 21;
// Two stages in five from the first hole level, comfortably above a third.
constexpr int kHolePeriod = 5;
// No level of the grid reaches the stages past it; they keep a middle band, which also keeps the
// generator's run short.
constexpr int kPastGridPushes = 12;
// Plans from this length on are long ones.
constexpr int kLongPlan = 8;
// Region sizes: as carved, and the least a trimmed room keeps.
constexpr int kLeastCarved = 72, kMostCarved = 100, kMostCarvedLast = 120,
              kLeastTrimmed = 60, kLeastCarvedOpen = 105, kMostCarvedOpen = 150;
// The share of the room the solution touches: trimming stops at it, and a stage must show at
// least it; an open room is trimmed less and must show less (more would make it a close room).
constexpr double kCloseShare = 0.6, kOpenShare = 0.4, kMostOpenShare = 0.45;

// Least pushes climbing linearly from `from` at stage `first` to `to` at stage `last`.
int Ramp(int stage, int first, int last, int from, int to) {
  return from + static_cast<int>(std::lround(double(to - from) * (stage - first) / (last - first)));
}

}  // namespace

const char* StyleName(RoomStyle style) {
  switch (style) {
    case RoomStyle::Hall: return "hall";
    case RoomStyle::Ring: return "ring";
    case RoomStyle::Maze: return "maze";
    case RoomStyle::Doors: return "doors";
    case RoomStyle::Chambers: return "chambers";
  }
  return "";
}

bool IsOpen(RoomStyle style) { return style == RoomStyle::Hall || style == RoomStyle::Doors; }

int LevelOf(int stage) { return stage / kStagesPerLevel + 1; }

StagePlan PlanFor(int stage) {
  const int level = LevelOf(stage);
  StagePlan plan;
  if (level == 1) {
    plan.Pushes = 5;
  } else if (level <= 10) {
    plan.Pushes = Ramp(stage, 4, 39, 5, 7);
  } else if (level <= 40) {
    plan.Pushes = Ramp(stage, 40, 159, 7, 9);
  } else if (level <= 80) {
    plan.Pushes = Ramp(stage, 160, 319, 9, 11);
  } else if (level <= 101) {
    plan.Pushes = Ramp(stage, 320, 403, 11, 12);
  } else if (level <= kLastGridLevel) {
    plan.Pushes = Ramp(stage, 404, kLastGridStage, 13, 14);
  } else {
    plan.Pushes = kPastGridPushes;
  }
  plan.Spare = level <= 20 ? 2 : level <= 100 ? 1 : 0;
  plan.Holes = level >= kFirstHoleLevel && (stage % kHolePeriod == 0 || stage % kHolePeriod == 2);
  // Each stage's style differs from its neighbour's, and the styles do not follow the holes.
  plan.Style = static_cast<RoomStyle>((stage + stage / kRoomStyles) % kRoomStyles);
  // Longer solutions use more of the room, so later rooms may be carved bigger; open ones bigger
  // still.
  const bool open = IsOpen(plan.Style);
  plan.MinCells = open ? kLeastCarvedOpen : kLeastCarved;
  const int later = (kMostCarvedLast - kMostCarved) * std::min(stage, kLastGridStage);
  plan.MaxCells = (open ? kMostCarvedOpen : kMostCarved) + later / kLastGridStage;
  plan.TrimToShare = open ? kOpenShare : kCloseShare;
  plan.LeastShare = plan.TrimToShare;
  plan.MostShare = open ? kMostOpenShare : 1;
  plan.LeastCells = kLeastTrimmed;
  plan.Gentle = level == 1;
  plan.PlayerMatters = level >= kPlayerMattersLevel;
  plan.BlocksHoldBlocks = level >= kBlocksHoldBlocksLevel;
  plan.Candidates = level == 1 ? 2 : 1;
  // A short plan that gives no stage lacks room for the player to matter: one push more gives it.
  // A long one is too costly to search: one push less.
  plan.RetryStep = plan.Pushes < kLongPlan ? 1 : -1;
  return plan;
}
