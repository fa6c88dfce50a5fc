// The stuck check's search. A state is the four block cells and the player's walking region,
// named by its lowest cell (walking is free, so only pushes are counted). States are expanded in
// the order found, so the first time a state is seen is at its fewest pushes; a state whose
// blocks cannot reach the targets in the pushes left is never kept.
#include "stuck_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

using namespace StageSolver;

namespace {

uint64_t PackState(const int* sortedBlocks, int label) {
  uint64_t key = 0;
  for (int i = 0; i < kBlockCount; ++i) key |= uint64_t(sortedBlocks[i]) << (kCellBits * i);
  return key | uint64_t(label) << (kCellBits * kBlockCount);
}

uint64_t MixKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return k;
}

bool InsideBoard(int cell) {
  const int x = CellX(cell), y = CellY(cell);
  return x >= 0 && y >= 0 && x < kBoardW && y < kBoardH;
}

}  // namespace

// ===== Starting =====

void StuckCheck::Start(const Stage& stage, int pushesLeft) {
  Board = stage;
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
        if (!InsideBoard(next) || Board.Wall[next] || distance[next] != kUnreachable) continue;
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

StuckCheck::Verdict StuckCheck::Step(int states) {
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

void StuckCheck::Expand(int index) {
  const int depth = Depth[index];
  int blocks[kBlocks];
  for (int i = 0; i < kBlocks; ++i) blocks[i] = int((Keys[index] >> (kCellBits * i)) & kCellMask);
  Flood(int((Keys[index] >> (kCellBits * kBlocks)) & kCellMask), blocks);
  const uint32_t region = Stamp, blockMark = Stamp + 1;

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
      if (Mark[front - kDirStep[dir]] != region || Board.Wall[behind] || Mark[behind] == blockMark) continue;
      pushes[count++] = {front, dir};
    }
  }

  const std::vector<int> before(blocks, blocks + kBlocks);
  int moved[kBlocks];
  bool hopeless = false;
  int label = -1;
  uint32_t labelStamp = 0;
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
    if (label >= 0 && Mark[pushes[i].Front] == labelStamp) continue;
    label = Flood(pushes[i].Front, moved);
    labelStamp = Stamp;
    if (!Add(moved, label, depth + 1)) Result = Verdict::Undecided;
  }
}

bool StuckCheck::Add(const int* sortedBlocks, int playerCell, int depth) {
  const uint64_t key = PackState(sortedBlocks, playerCell);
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

int StuckCheck::Flood(int from, const int* blocks) {
  // A mark counts when it is at least this flood's stamp, so the marks are cleared before the
  // stamp could wrap to 0 (hundreds of thousands of searches into a session).
  if (Stamp >= UINT32_MAX - 3) {
    std::fill(std::begin(Mark), std::end(Mark), 0u);
    Stamp = 0;
  }
  Stamp += 2;
  for (int i = 0; i < kBlocks; ++i) Mark[blocks[i]] = Stamp + 1;
  Mark[from] = Stamp;
  int top = 0, lowest = from;
  Stack[top++] = from;
  while (top > 0) {
    const int cell = Stack[--top];
    lowest = std::min(lowest, cell);
    for (const int step : kDirStep) {
      const int next = cell + step;
      // Walking onto a hole is a fall, so a region never spreads over one.
      if (Mark[next] >= Stamp || Board.Wall[next] || Board.Hole[next]) continue;
      Mark[next] = Stamp;
      Stack[top++] = next;
    }
  }
  return lowest;
}

bool StuckCheck::Solved(const int* sortedBlocks) const {
  return std::equal(sortedBlocks, sortedBlocks + kBlocks, SortedTargets);
}

int StuckCheck::PushesNeeded(const int* blocks) const {
  int order[kBlocks] = {0, 1, 2, 3};
  int best = kUnreachable;
  do {
    int worst = 0;
    for (int i = 0; i < kBlocks; ++i) worst = std::max(worst, int(TargetDistance[order[i]][blocks[i]]));
    best = std::min(best, worst);
  } while (std::next_permutation(order, order + kBlocks));
  return best;
}
