// Turning a room into a stage and judging it. One search from the start over pushes gives the
// least pushes to every arrangement of the blocks; an arrangement first reached at the planned
// depth becomes the targets. The room is then trimmed of what the solution does not use, and the
// trimmed stage is searched again, which proves its least pushes. Its difficulty is judged by the
// search: states searched before the targets, traps along the best solution, and how many best
// solutions exist; and it must show what the set promises (the room used, short walks, blocks
// holding blocks, the player's place mattering, nothing degenerate).
#pragma once

#include <string>
#include <vector>

#include "plan.h"
#include "random.h"
#include "layout.h"
#include "moves.h"
#include "search.h"
#include "stage_figures.h"

struct Measure {
  int Pushes = 0;        // least pushes
  size_t Visited = 0;    // states a breadth-first search visits before it meets the targets
  size_t Reachable = 0;  // states within the allowance
  size_t DeadEnds = 0;   // of those, states from which the allowance can no longer solve it
  size_t Traps = 0;      // pushes on offer along the best solution that lead to dead ends
  double TrapShare = 0;  // ... as a share of all pushes on offer along it
  double BestWays = 0;   // distinct best push sequences
  int HoldPushes = 0;    // pushes of the best solution in which some block is held back
  int HeldBlocks = 0;    // blocks held back at least once in it
  double Score = 0;      // search-based difficulty
};

struct Candidate {
  Rules::Stage Stage;
  int Allowance = 0;
  Measure M;
  std::vector<Rules::PushStep> Best;
  Rules::SolutionFigures Walk;  // of the certificate
  int WithoutPlayer = -1;              // least pushes with the player taken out, -1 if none fewer
  RoomStyle Style = RoomStyle::Hall;
};

// Carves a room for the plan and makes a stage of it; false when the room gives no stage the
// plan accepts. `states` grows by the states searched.
bool TryRoom(Random& rng, const StagePlan& plan, Candidate& out, size_t& states);

// Judges a stage made earlier for the plan's slot against the rules as they are now; false when
// it no longer keeps them and must be made again.
bool Review(StagePlan plan, const Rules::Stage& stage, int allowance, RoomStyle style,
            Candidate& out);

// Judges a finished stage searched to its allowance, with the figures of its certificate; false
// when it has no solution.
bool JudgeStage(const Rules::Stage& stage, int allowance, Candidate& out);

// A lighter judge for a stage kept from an older table: least pushes and the states a plain
// breadth-first search visits before the targets (its score), without traps or best-solution
// counts; false when it has no solution within the allowance.
bool JudgeKeptStage(const Rules::Stage& stage, int allowance, Candidate& out);
