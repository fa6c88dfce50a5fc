// A position of play as one value (the stage with its blocks and player, the pushes made and
// allowed, fallen or solved) and the one turn of the puzzle, Play: a position and a direction in,
// the next position and what happened out. The game, the hint, the mouse, the searches' checks
// and the tools all move through Play, so the order of push, walk, fall and solved lives here only.
#pragma once

#include <string>
#include <vector>

#include "stage.h"

namespace Rules {

// No allowance: as many pushes as the player likes (tools and tests that only follow the rules).
constexpr int kNoAllowance = 1 << 30;

struct Position {
  Stage Board;                   // walls, holes, targets, the blocks and the player's cell
  int Allowance = kNoAllowance;  // pushes the stage allows in all
  int Pushes = 0;                // pushes made since the start
  bool Fallen = false;           // the player stands on a hole: nothing more can be played
  bool Solved = false;           // every block on a target: nothing more can be played

  int PushesLeft() const { return Allowance - Pushes; }
  // Neither fallen nor solved.
  bool Live() const { return !Fallen && !Solved; }
};

// The start of a stage: its blocks, the player on its start cell, no pushes made. A stage that
// starts solved or with the player on a hole says so.
Position StartPosition(const Stage& stage, int allowance = kNoAllowance);

enum class Outcome { Blocked, Walked, Pushed, Fell, Solved };

// One block a push moved, by its padded cells.
struct BlockMove {
  int From = 0;
  int To = 0;
};

struct Turn {
  Position After;               // the position the turn leads to (the same one when blocked)
  Outcome What = Outcome::Blocked;
  int Dir = 0;
  bool Pushed = false;          // a push was made: Pushed, a solving push, or a push into a hole
  std::vector<BlockMove> Moved; // the blocks that moved, in the order of the stage's blocks
};

// One turn from `position` in direction dir (0 up, 1 right, 2 down, 3 left). A push is made when
// a block beside the player has room ahead (every block in its line with room moves) and a push
// is left; else the player walks when the next cell holds neither wall nor block. A live position
// only: a fallen or solved one is Blocked. A push that puts the last block on its target is
// Solved even when it carries the player onto a hole; any other step onto a hole is Fell.
Turn Play(const Position& position, int dir);

// Whether a turn in direction dir would push, or walk, from `position` (without making it).
bool WouldPush(const Position& position, int dir);
bool WouldWalk(const Position& position, int dir);

// The letters of a solution's steps, by direction: U R D L.
constexpr char kStepLetters[4] = {'U', 'R', 'D', 'L'};
// The direction of a step letter, or -1 for any other character.
int StepDir(char letter);

// Where a replay of steps ended: the last position reached and how many steps were played.
struct ReplayEnd {
  Position End;
  size_t Played = 0;
};

// The one replay of steps written as letters (a certificate, a recorded solution): turn after
// turn from `start`, stopping at a letter that is no step, a blocked step, or the end of play
// (a fall or a solve).
ReplayEnd Replay(const Position& start, const std::string& steps);

}  // namespace Rules
