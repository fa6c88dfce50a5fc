// The dead-end check: a breadth-first search over pushes from a position that decides whether the
// stage can still be solved with the pushes left. It runs a few states at a time, so play can
// spread it over updates, and it gives up undecided when its fixed table is full.
#pragma once

#include <cstdint>

#include "moves.h"

namespace Rules {

class DeadEndCheck {
 public:
  enum class Verdict { Idle, Searching, Solvable, Stuck, Undecided };

  // States kept per search: a search that needs more ends undecided.
  static constexpr int kMaxStates = 1 << 16;

  // Starts a new search from `stage` as it stands (its blocks and the player's cell). A push that
  // takes the player onto a hole counts only when it solves the stage.
  void Start(const Stage& stage, int pushesLeft);
  // Expands at most `states` search states and returns the verdict so far.
  Verdict Step(int states);
  Verdict Current() const { return Result; }

 private:
  static constexpr int kBlocks = kBlockCount;
  static constexpr int kTableSlots = kMaxStates * 2;
  static constexpr uint8_t kUnreachable = 255;

  void Expand(int index);
  // Adds a state reached at `depth`; returns false when the table is full.
  bool Add(const int* sortedBlocks, int playerCell, int depth);
  // Floods the player's walking region from `from` among `blocks`; returns its lowest cell.
  int Flood(int from, const int* blocks);
  bool Solved(const int* sortedBlocks) const;
  // The least pushes the blocks need to reach four different targets, each block moving at most
  // one cell a push; kUnreachable when some block can reach no free target.
  int PushesNeeded(const int* blocks) const;

  Verdict Result = Verdict::Idle;
  Stage Board;
  int PushesLeft = 0;
  int SortedTargets[kBlocks] = {};
  // Cells a block is from each target, walls in the way, other blocks ignored.
  uint8_t TargetDistance[kBlocks][kPadCells] = {};

  uint64_t Keys[kMaxStates] = {};
  uint8_t Depth[kMaxStates] = {};
  int Count = 0;
  int Next = 0;
  // Open addressing over Keys: slot value = state index + 1, 0 for an empty slot.
  uint32_t Table[kTableSlots] = {};

  WalkRegion Region{Stage{}};
};

}  // namespace Rules
