// The dead-end check's search. A state is the four block cells and the player's walking region,
// named by its lowest cell (walking is free, so only pushes are counted). States are expanded in
// the order found, so the first time a state is seen is at its fewest pushes; a state whose
// blocks cannot reach the targets in the pushes left is never kept.
#include "dead_end.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "search.h"

namespace Rules {

// ===== Starting =====

void DeadEndCheck::Start(const Stage& stage, int pushesLeft) {
  Board = stage;
  Region = WalkRegion(Board);
  PushesLeft = pushesLeft;
  Count = Next = 0;
  std::memset(Table, 0, sizeof Table);
  Result = Verdict::Searching;
  if (Board.Blocks.size() != size_t(kBlocks) || Board.Targets.size() != size_t(kBlocks)) {
    Result = Verdict::Undecided;
    return;
  }
  std::copy(Board.Targets.begin(), Board.Targets.end(), SortedTargets);
  std::sort(SortedTargets, SortedTargets + kBlocks);

  // Blocks move through every cell but a wall, so distances are walked over the same cells.
  for (int t = 0; t < kBlocks; ++t) {
    uint8_t* distance = TargetDistance[t];
    std::memset(distance, kUnreachable, kPadCells);
    int queue[kPadCells];
    int head = 0, tail = 0;
    distance[SortedTargets[t]] = 0;
    queue[tail++] = SortedTargets[t];
    while (head < tail) {
      const int cell = queue[head++];
      for (const int step : kDirStep) {
        const int next = cell + step;
        if (!OnBoard(CellX(next), CellY(next)) || Board.Wall[next] || distance[next] != kUnreachable) continue;
        distance[next] = uint8_t(distance[cell] + 1);
        queue[tail++] = next;
      }
    }
  }

  int blocks[kBlocks];
  std::copy(Board.Blocks.begin(), Board.Blocks.end(), blocks);
  std::sort(blocks, blocks + kBlocks);
  if (Solved(blocks)) {
    Result = Verdict::Solvable;
  } else if (Board.Hole[Board.Player] || PushesNeeded(blocks) > PushesLeft) {
    // A player in a hole pushes nothing more.
    Result = Verdict::Stuck;
  } else {
    Add(blocks, Flood(Board.Player, blocks), 0);
  }
}

// ===== Searching =====

DeadEndCheck::Verdict DeadEndCheck::Step(int states) {
  for (int n = 0; n < states && Result == Verdict::Searching; ++n) {
    // Every state within reach has been tried without reaching the targets.
    if (Next == Count) {
      Result = Verdict::Stuck;
      break;
    }
    Expand(Next++);
  }
  return Result;
}

void DeadEndCheck::Expand(int index) {
  const int depth = Depth[index];
  int blocks[kBlocks];
  int label = 0;
  UnpackKey(Keys[index], blocks, label);
  Flood(label, blocks);

  // Every push open from the region, collected before the floods below overwrite the marks: a
  // block beside the region with neither wall nor block behind it.
  struct Push {
    int Front, Dir;
  };
  Push pushes[kBlocks * 4];
  int count = 0;
  for (int dir = 0; dir < 4; ++dir) {
    for (const int front : blocks) {
      const int behind = front + kDirStep[dir];
      if (!Region.Flooded(front - kDirStep[dir]) || Board.Wall[behind] || Region.HasBlock(behind)) continue;
      pushes[count++] = {front, dir};
    }
  }

  const std::vector<int> before(blocks, blocks + kBlocks);
  int moved[kBlocks];
  bool hopeless = false;
  label = -1;
  for (int i = 0; i < count && Result == Verdict::Searching; ++i) {
    // Every block with room moves, whichever block the player leans on; only where the player
    // ends differs.
    if (i == 0 || pushes[i].Dir != pushes[i - 1].Dir) {
      const std::vector<int> after = MoveBlocks(Board, before, pushes[i].Dir);
      std::copy(after.begin(), after.end(), moved);
      std::sort(moved, moved + kBlocks);
      hopeless = !Solved(moved) && depth + 1 + PushesNeeded(moved) > PushesLeft;
      label = -1;
    }
    if (Solved(moved)) {
      Result = Verdict::Solvable;
      return;
    }
    // The player steps where the pushed block stood; onto a hole, that push ends the game.
    if (hopeless || Board.Hole[pushes[i].Front]) continue;
    // Pushes in one direction that leave the player in one region make one state.
    if (label >= 0 && Region.Flooded(pushes[i].Front)) continue;
    label = Flood(pushes[i].Front, moved);
    if (!Add(moved, label, depth + 1)) Result = Verdict::Undecided;
  }
}

bool DeadEndCheck::Add(const int* sortedBlocks, int playerCell, int depth) {
  const uint64_t key = StateKey(sortedBlocks, playerCell);
  uint32_t slot = uint32_t(MixKey(key)) & (kTableSlots - 1);
  while (Table[slot] != 0) {
    if (Keys[Table[slot] - 1] == key) return true;
    slot = (slot + 1) & (kTableSlots - 1);
  }
  if (Count == kMaxStates) return false;
  Keys[Count] = key;
  Depth[Count] = uint8_t(depth);
  Table[slot] = uint32_t(++Count);
  return true;
}

// ===== Queries =====

int DeadEndCheck::Flood(int from, const int* blocks) {
  Region.MarkBlocks(blocks);
  return Region.Flood(from);
}

bool DeadEndCheck::Solved(const int* sortedBlocks) const {
  return std::equal(sortedBlocks, sortedBlocks + kBlocks, SortedTargets);
}

int DeadEndCheck::PushesNeeded(const int* blocks) const {
  int order[kBlocks] = {0, 1, 2, 3};
  int best = kUnreachable;
  do {
    int worst = 0;
    for (int i = 0; i < kBlocks; ++i) worst = std::max(worst, int(TargetDistance[order[i]][blocks[i]]));
    best = std::min(best, worst);
  } while (std::next_permutation(order, order + kBlocks));
  return best;
}

}  // namespace Rules
