// The moves of the puzzle, each rule defined once: which cells the player walks on, the push rule
// (every block with room moves, not only the one leaned on), the fall rule, and the player's
// walking region, flooded fast enough for searches of millions of states.
#pragma once

#include <array>
#include <vector>

#include "stage.h"

namespace Rules {

// Floor the player can walk across when no block stands on it: a hole is a fall, not a walk.
inline bool OpenFloor(const Stage& stage, int cell) { return !stage.Wall[cell] && !stage.Hole[cell]; }

// The push rule for one block: it moves one cell when the line of blocks ahead of it ends in a
// cell that is not a wall. `blockAt(cell)` says whether a block stands on a cell.
template <typename BlockAt>
int PushedTo(const Stage& stage, BlockAt blockAt, int block, int dir) {
  int ahead = block + kDirStep[dir];
  while (blockAt(ahead)) ahead += kDirStep[dir];
  return stage.Wall[ahead] ? block : block + kDirStep[dir];
}

// Moves blocks one push in direction dir; returns the new cells in the order given.
std::vector<int> MoveBlocks(const Stage& stage, const std::vector<int>& blocks, int dir);

// The fall rule, for play and the searches alike: a player who ends a step on a hole falls,
// unless that step was the push that solved the stage (the stage is seen solved first).
inline bool Falls(const Stage& stage, int landing, bool solvedByPush) { return stage.Hole[landing] && !solvedByPush; }

// A step from `from` in direction dir moves the player (onto a hole, too: that is a fall) when
// the next cell holds neither wall nor block.
bool CanStep(const Stage& stage, int from, int dir);
// A push from `from` in direction dir needs a block beside the player with neither wall nor
// block behind it.
bool CanPush(const Stage& stage, int from, int dir);

// A shortest walk from `from` to `to` over open floor without a block, as the directions of its
// steps, trying up, right, down, left in that order so the walk is the same on every run. False
// when `to` cannot be reached; a walk to `from` itself is empty.
bool WalkPath(const Stage& stage, int from, int to, std::vector<int>& dirs);

// Every block stands on a target. (A turn of play is Play, in position.h.)
bool Solved(const Stage& stage);

// The player's walking region among a set of blocks, held as bit rows of the padded grid (one
// 32-bit word a row), which settles a room of a few hundred cells in a handful of word sweeps.
class WalkRegion {
 public:
  explicit WalkRegion(const Stage& stage);

  void MarkBlocks(const int* blocks);  // kBlockCount cells
  bool HasBlock(int cell) const { return (BlockBits[cell / kPadW] >> (cell % kPadW)) & 1u; }
  bool Flooded(int cell) const { return (Region[cell / kPadW] >> (cell % kPadW)) & 1u; }

  // Floods the region around `from` (always part of it) among the marked blocks, and returns its
  // lowest cell, which names the region.
  int Flood(int from);

 private:
  using RowBits = std::array<uint32_t, kPadH>;
  uint32_t Free(int row) const { return Open[row] & ~BlockBits[row]; }
  bool Spread(int row);

  RowBits Open;
  RowBits BlockBits;
  RowBits Region;
  std::array<int, kBlockCount> MarkedRows{};
  int FirstRow = 1;
  int LastRow = 0;
};

}  // namespace Rules
