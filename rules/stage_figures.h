// Figures of a stage that the stage set promises. Of the room: how big the player's region is,
// how far it spans, how irregular it is, and a key that is the same for a room and its mirror
// images. Of a solution: how much of the room it uses, how far the player walks, how blocks hold
// each other, and whether the player's place matters at all (the search without the player).
#pragma once

#include <string>
#include <vector>

#include "stage.h"

namespace Rules {

struct RoomFigures {
  int Cells = 0;    // cells reachable from the start through anything but wall, holes included
  int Columns = 0;  // columns and rows the region spans
  int Rows = 0;
  int Corridors = 0;  // region cells open only to two opposite sides
  int Alcoves = 0;    // region cells open to one side only
  int Pillars = 0;    // wall cells not joined to the outer wall
  int Holes = 0;
  double Fill = 0;  // region cells over the area of its bounding box
};

RoomFigures MeasureRoom(const Stage& stage);

// The player's region: every cell reachable from the start through anything but wall (padded
// cells, marked 1).
std::vector<uint8_t> RegionCells(const Stage& stage);

// The room's walls as text, the least of the room and its three mirror images (left-right,
// top-bottom, both); two stages alike up to mirroring have the same key.
std::string MirrorKey(const Stage& stage);

// What a solution, given as the player's steps, shows about its stage.
struct SolutionFigures {
  bool Replays = false;  // every step walks or pushes, and the stage ends solved
  int Pushes = 0;
  int Steps = 0;        // walking steps and pushes
  int LongestWalk = 0;  // walking steps before a push, the longest such walk
  int Touched = 0;      // region cells the player or a block ever stands on
  double TouchedShare = 0;  // ... over the region's cells
  int LongestRun = 0;       // pushes in a row in one direction
  int StartOnTarget = 0;    // blocks on a target at the start
  int IdleBlocks = 0;       // blocks that never move
  int BlockHolds = 0;       // pushes in which a block stays because a block stands in its way
  double StepsPerPush() const { return Pushes > 0 ? double(Steps) / Pushes : 0; }
};

// Plays the steps (U, R, D, L) from the start: a step into a block pushes it.
SolutionFigures MeasureSolution(const Stage& stage, const std::string& steps);

// The cells the player or a block stands on while the steps are played (padded cells, marked 1).
std::vector<uint8_t> TouchedCells(const Stage& stage, const std::string& steps);

// Least pushes with the player taken out: any direction in which some block can move may be
// pushed. -1 when the targets are not reached within maxPushes. Lower than the least pushes of
// the stage itself exactly when where the player can stand is part of the puzzle.
int LeastPushesWithoutPlayer(const Stage& stage, int maxPushes);

}  // namespace Rules
