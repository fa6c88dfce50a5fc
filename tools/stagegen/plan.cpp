// Bands of the stage set. The first levels stay short and gentle, since they teach the push-all
// rule; after them the least pushes climb to at most 12 while the play order (play_order.cpp)
// makes the later levels harder by search work per push rather than by length. Rooms are carved
// a little bigger than they end: what no solution needs is trimmed away afterwards. Styles take
// turns, so neighbouring stages differ.
#include "plan.h"

#include <algorithm>
#include <cmath>

namespace {

// The player matters from the first level after the gentle one: the play order takes stages from
// anywhere in the set, so any of them may land on level 11 or later.
constexpr int kPlayerMattersLevel = 2;
constexpr int kBlocksHoldBlocksLevel = 21;
// Two stages in five from the first hole level, comfortably above a third.
constexpr int kHolePeriod = 5;
// The first hole stages are short, so the ideas holes bring are first met where they are plain.
constexpr int kShortHoleLevels = 2;
constexpr int kShortHolePushes = 6;
// No level of the grid reaches the stages past it; they keep the longest band, which also keeps
// the generator's run short.
constexpr int kPastGridPushes = kMostGridPushes;
// The last level whose stages have a spare push.
constexpr int kLastSpareLevel = 100;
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

int SpareAt(int position) {
  const int level = LevelOf(position);
  const int inLevel = position % kStagesPerLevel;
  // Of a level's four stages, how many have one spare push rather than two.
  const int tighter = level <= 10 ? 0 : level <= 20 ? 1 : level <= 30 ? 2 : level <= 50 ? 3 : 4;
  if (level > kLastSpareLevel) return 0;
  return inLevel >= kStagesPerLevel - tighter ? 1 : 2;
}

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
    plan.Pushes = kMostGridPushes;
  } else {
    plan.Pushes = kPastGridPushes;
  }
  plan.Spare = level <= 20 ? 2 : level <= kLastSpareLevel ? 1 : 0;
  plan.Holes = level >= kFirstHoleLevel && (stage % kHolePeriod == 0 || stage % kHolePeriod == 2);
  if (plan.Holes && level < kFirstHoleLevel + kShortHoleLevels) plan.Pushes = kShortHolePushes;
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
