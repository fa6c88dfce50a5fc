// The plan of the stage set: for every stage, the least pushes wanted, the spare pushes of its
// allowance, whether it has holes, and how big its room is. Difficulty rises with the level.
#pragma once

#include <array>

#include "ScoreProtocol.h"
#include "stages/stage_table.h"

constexpr int kStagesPerLevel = 4;
constexpr int kLastGridLevel = ScoreProtocol::kGridLevels;
constexpr int kLastGridStage = kLastGridLevel * kStagesPerLevel - 1;
// The bands of levels over which the set's figures are promised, as first levels, and the span of
// the ten-level windows its search work is compared over.
constexpr std::array<int, 7> kBandStarts = {1, 11, 21, 41, 61, 81, 101};
constexpr int kWindowLevels = 10;
// Holes come from this level on.
constexpr int kFirstHoleLevel = 16;
// A stage is hard by what it asks the player to see, not by its length: no stage of the grid
// needs more pushes than this.
constexpr int kMostGridPushes = 12;

// How a room is laid out; neighbouring stages take different styles.
enum class RoomStyle { Hall, Ring, Maze, Doors, Chambers };
constexpr int kRoomStyles = 5;
const char* StyleName(RoomStyle style);
// Open rooms (halls, rooms joined by doors) keep room to move round the solution; the others are
// trimmed close to it.
bool IsOpen(RoomStyle style);

struct StagePlan {
  int Pushes = 0;  // least pushes wanted
  int Spare = 0;   // allowance = least pushes + spare
  bool Holes = false;
  RoomStyle Style = RoomStyle::Hall;
  int MinCells = 0;   // the player's region as carved, holes included
  int MaxCells = 0;
  int LeastCells = 0;  // the region after trimming what no solution needs
  double TrimToShare = 0;  // trimming stops once the solution touches this share of the region
  double LeastShare = 0;   // the stage is refused if its solution touches less of the region
  double MostShare = 0;    // ... or more
  bool PlayerMatters = false;     // fewer pushes must not do without the player
  bool BlocksHoldBlocks = false;  // the best solution holds a block back by a block
  int Candidates = 0;   // acceptable stages made, of which the best-judged is kept
  bool Gentle = false;  // keep the mildest candidate: the stage teaches the push-all rule
  int RetryStep = 0;     // pushes added to a plan that gave no stage, to try it once more
};

int LevelOf(int stage);
StagePlan PlanFor(int stage);
// The spare pushes of a position of the play order. It steps down band by band a quarter of a
// level at a time, so the share of pushes that are the only safe choice climbs gently.
int SpareAt(int position);
