// The play order: which of the made stages fill the level grid, in which order, and with how many
// spare pushes. Stages come in rising search work per push, so a level is harder by what the
// player must see rather than by its length, while holes wait for their level, the first levels
// stay short, each idea is first met in a short stage, every ten levels bring something new, and
// no band leans on one combination of ideas or on open rooms.
#pragma once

#include <map>
#include <vector>

#include "ideas.h"
#include "stage_files.h"

// What the order needs to know of a made stage.
struct PoolStage {
  int Least = 0;
  bool Holes = false;
  int Cells = 0;  // the player's region
  Rules::IdeaSet Ideas = 0;
  double WorkPerPush = 0;
  double Touched = 0;  // share of the room its certificate touches
};

PoolStage Describe(const FinishedStage& f);

// A position of the play order: the made stage that goes there and its allowance there.
struct Seat {
  int Slot = 0;
  int Allowance = 0;
};

// What a seated stage shows, for the figures report and the run's summary.
struct SeatFigures {
  int Least = 0;
  int Spare = 0;
  size_t Visited = 0;
  double WorkPerPush = 0;
  double Difficulty = 0;
  Rules::IdeaSet Ideas = 0;
  double OnlySafe = 0;
  double Floor = 0;
};

// The stage judged again at its seat's allowance, its figures line gaining its ideas, difficulty,
// only-safe share, search work per push and floor with a purpose.
FinishedStage JudgeSeat(const FinishedStage& f, int allowance, SeatFigures& figures);

// Seats for positions 0 to kStageCount - 1. Position 0 and level 1 keep their stages; the grid's
// other positions are filled from `pool` (every made stage but 0), and the stages left over go
// past the grid in stage order with their own allowance.
std::vector<Seat> PlayOrder(const std::map<int, FinishedStage>& done,
                            const std::map<int, PoolStage>& pool);
