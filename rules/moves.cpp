// The push rule over a list of blocks, the shortest walk, and the bit-row flood of the walking
// region.
#include "moves.h"

#include <algorithm>

namespace Rules {

std::vector<int> MoveBlocks(const Stage& stage, const std::vector<int>& blocks, int dir) {
  std::vector<uint8_t> occupied(kPadCells, 0);
  for (const int b : blocks) occupied[b] = 1;
  std::vector<int> moved(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    moved[i] = PushedTo(stage, [&](int cell) { return occupied[cell] != 0; }, blocks[i], dir);
  }
  return moved;
}

bool CanStep(const Stage& stage, int from, int dir) {
  const int next = from + kDirStep[dir];
  return !stage.Wall[next] && !HasBlock(stage, next);
}

bool CanPush(const Stage& stage, int from, int dir) {
  const int front = from + kDirStep[dir];
  const int behind = front + kDirStep[dir];
  return HasBlock(stage, front) && !stage.Wall[behind] && !HasBlock(stage, behind);
}

bool WalkPath(const Stage& stage, int from, int to, std::vector<int>& dirs) {
  dirs.clear();
  std::vector<int> cameBy(kPadCells, -1);
  std::vector<int> queue{from};
  cameBy[from] = 4;
  for (size_t at = 0; at < queue.size() && cameBy[to] < 0; ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = queue[at] + kDirStep[d];
      if (cameBy[next] >= 0 || !OpenFloor(stage, next) || HasBlock(stage, next)) continue;
      cameBy[next] = d;
      queue.push_back(next);
    }
  }
  if (cameBy[to] < 0) return false;
  for (int cell = to; cell != from; cell -= kDirStep[cameBy[cell]]) dirs.push_back(cameBy[cell]);
  std::reverse(dirs.begin(), dirs.end());
  return true;
}

bool Solved(const Stage& stage) {
  std::vector<int> blocks = stage.Blocks, targets = stage.Targets;
  std::sort(blocks.begin(), blocks.end());
  std::sort(targets.begin(), targets.end());
  return !blocks.empty() && blocks == targets;
}

// ---------------------------------------------------------------------------------------------
// Walking region

namespace {

// Grows the seeds of one row to the whole runs of open cells they lie in.
uint32_t FillRow(uint32_t seeds, uint32_t open) {
  // Upwards: the carry of seeds + open runs through each run above its lowest seed.
  const uint32_t up = (((seeds + open) ^ open) & open) | seeds;
  // Downwards: doubling steps, each reaching twice as far through open cells.
  uint32_t down = seeds;
  uint32_t path = open;
  for (int shift = 1; shift < 32; shift <<= 1) {
    down |= path & (down >> shift);
    path &= path >> shift;
  }
  return up | down;
}

}  // namespace

WalkRegion::WalkRegion(const Stage& stage) {
  Open.fill(0);
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      if (OpenFloor(stage, CellAt(x, y))) Open[y + 1] |= 1u << (x + 1);
    }
  }
  // Only rows with open cells take part in floods.
  FirstRow = kPadH;
  for (int row = 1; row <= kBoardH; ++row) {
    if (Open[row] == 0) continue;
    FirstRow = std::min(FirstRow, row);
    LastRow = row;
  }
  BlockBits.fill(0);
  Region.fill(0);
}

void WalkRegion::MarkBlocks(const int* blocks) {
  for (const int row : MarkedRows) BlockBits[row] = 0;
  for (int i = 0; i < kBlockCount; ++i) {
    MarkedRows[i] = blocks[i] / kPadW;
    BlockBits[MarkedRows[i]] |= 1u << (blocks[i] % kPadW);
  }
}

int WalkRegion::Flood(int from) {
  Region.fill(0);
  const int seedRow = from / kPadW;
  Region[seedRow] = FillRow(1u << (from % kPadW), Free(seedRow) | 1u << (from % kPadW));
  // Sweeps alternate down and up; a sweep that finds nothing new leaves the region closed.
  for (bool down = true;; down = !down) {
    bool changed = false;
    if (down) {
      for (int row = FirstRow; row <= LastRow; ++row) changed |= Spread(row);
    } else {
      for (int row = LastRow; row >= FirstRow; --row) changed |= Spread(row);
    }
    if (!changed) break;
  }
  for (int row = FirstRow; row <= LastRow; ++row) {
    if (Region[row] != 0) return row * kPadW + __builtin_ctz(Region[row]);
  }
  return from;
}

// Takes in the open cells of a row next to the region in the rows above and below.
bool WalkRegion::Spread(int row) {
  const uint32_t free = Free(row);
  const uint32_t seeds = (Region[row - 1] | Region[row + 1]) & free & ~Region[row];
  if (seeds == 0) return false;
  Region[row] |= FillRow(seeds, free);
  return true;
}

}  // namespace Rules
