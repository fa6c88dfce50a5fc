// Stage solver: layout decoding, the push rule and the breadth-first search over pushes.
// Walking is free, so a state is the four block cells plus the region the player can walk in;
// the region is named by its lowest cell, which keeps states that differ only by walking equal.
#include "stagesolver.h"

#include <algorithm>

namespace StageSolver {

namespace {

constexpr char kWallChar = '1';
constexpr char kFloorChar = '0';
constexpr int kKindWall = 1;
constexpr int kKindBlock = 5;
constexpr int kFloorTarget = 2;
constexpr int kFloorHole = 4;

// ---------------------------------------------------------------------------------------------
// State table: open addressing over 64-bit keys. Key 0 never occurs (block cells lie inside the
// wall border, so every packed cell is above 0) and marks an empty slot.

uint64_t MixKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

class StateTable {
 public:
  StateTable() { Rebuild(1u << 14); }

  // Returns the index stored for key, inserting newIndex when the key is new.
  uint32_t FindOrInsert(uint64_t key, uint32_t newIndex, bool& inserted) {
    if ((Used + 1) * 2 > Keys.size()) Rebuild(Keys.size() * 2);
    size_t slot = MixKey(key) & Mask;
    while (Keys[slot] != 0) {
      if (Keys[slot] == key) {
        inserted = false;
        return Values[slot];
      }
      slot = (slot + 1) & Mask;
    }
    Keys[slot] = key;
    Values[slot] = newIndex;
    ++Used;
    inserted = true;
    return newIndex;
  }

 private:
  void Rebuild(size_t size) {
    std::vector<uint64_t> oldKeys;
    std::vector<uint32_t> oldValues;
    oldKeys.swap(Keys);
    oldValues.swap(Values);
    Keys.assign(size, 0);
    Values.assign(size, 0);
    Mask = size - 1;
    Used = 0;
    for (size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldKeys[i] == 0) continue;
      size_t slot = MixKey(oldKeys[i]) & Mask;
      while (Keys[slot] != 0) slot = (slot + 1) & Mask;
      Keys[slot] = oldKeys[i];
      Values[slot] = oldValues[i];
      ++Used;
    }
  }

  std::vector<uint64_t> Keys;
  std::vector<uint32_t> Values;
  size_t Mask = 0;
  size_t Used = 0;
};

// ---------------------------------------------------------------------------------------------
// Work space of one search. The player's region is flooded on bit rows of the padded grid (one
// 32-bit word a row), which settles a room of a few hundred cells in a handful of word sweeps.

using RowBits = std::array<uint32_t, kPadH>;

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

class Workspace {
 public:
  explicit Workspace(const Stage& stage) {
    Open.fill(0);
    for (int x = 0; x < kBoardW; ++x) {
      for (int y = 0; y < kBoardH; ++y) {
        const int cell = CellAt(x, y);
        if (!stage.Wall[cell] && !stage.Hole[cell]) Open[y + 1] |= 1u << (x + 1);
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

  void MarkBlocks(const int* blocks) {
    for (const int row : MarkedRows) BlockBits[row] = 0;
    for (int i = 0; i < kBlockCount; ++i) {
      MarkedRows[i] = blocks[i] / kPadW;
      BlockBits[MarkedRows[i]] |= 1u << (blocks[i] % kPadW);
    }
  }
  bool HasBlock(int cell) const { return (BlockBits[cell / kPadW] >> (cell % kPadW)) & 1u; }
  bool Flooded(int cell) const { return (Region[cell / kPadW] >> (cell % kPadW)) & 1u; }

  // Floods the player's walking region around `from` (always part of it) among the marked
  // blocks, and returns its lowest cell, which names the region.
  int Flood(int from) {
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

 private:
  uint32_t Free(int row) const { return Open[row] & ~BlockBits[row]; }

  // Takes in the open cells of a row next to the region in the rows above and below.
  bool Spread(int row) {
    const uint32_t free = Free(row);
    const uint32_t seeds = (Region[row - 1] | Region[row + 1]) & free & ~Region[row];
    if (seeds == 0) return false;
    Region[row] |= FillRow(seeds, free);
    return true;
  }

  RowBits Open;
  RowBits BlockBits;
  RowBits Region;
  std::array<int, kBlockCount> MarkedRows{};
  int FirstRow = 1;
  int LastRow = 0;
};

uint64_t PackKey(const int* sortedBlocks, int playerLabel) {
  uint64_t key = 0;
  for (int i = 0; i < kBlockCount; ++i) {
    key |= static_cast<uint64_t>(sortedBlocks[i]) << (kCellBits * i);
  }
  return key | static_cast<uint64_t>(playerLabel) << (kCellBits * kBlockCount);
}

void UnpackKey(uint64_t key, int* blocks, int& playerLabel) {
  for (int i = 0; i < kBlockCount; ++i) {
    blocks[i] = static_cast<int>((key >> (kCellBits * i)) & kCellMask);
  }
  playerLabel = static_cast<int>((key >> (kCellBits * kBlockCount)) & kCellMask);
}

// The push rule on the marked blocks: a block moves when the line of blocks ahead of it ends in a
// cell that is not a wall. Results land in `moved`, sorted.
void MoveMarkedBlocks(const Stage& stage, const Workspace& ws, const int* blocks, int dir,
                      int* moved) {
  const int step = kDirStep[dir];
  for (int i = 0; i < kBlockCount; ++i) {
    int ahead = blocks[i] + step;
    while (ws.HasBlock(ahead)) ahead += step;
    moved[i] = stage.Wall[ahead] ? blocks[i] : blocks[i] + step;
  }
  std::sort(moved, moved + kBlockCount);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Decoding

std::string ExpandLayout(const std::string& layout) {
  std::string cells;
  cells.reserve(kBoardCells);
  for (const char c : layout) {
    if (c >= 'B' && c <= 'Z') {
      cells.append(static_cast<size_t>(c - 'A' + 1), kWallChar);
    } else if (c >= 'b' && c <= 'p') {
      cells.append(static_cast<size_t>(c - 'a' + 1), kFloorChar);
    } else {
      cells.push_back(c);
    }
  }
  return cells;
}

bool DecodeStage(const std::string& layout, Stage& stage, std::string* why) {
  const std::string cells = ExpandLayout(layout);
  stage = Stage{};
  stage.Wall.fill(1);
  std::string problem;
  if (cells.size() != static_cast<size_t>(kBoardCells)) {
    problem = "layout expands to " + std::to_string(cells.size()) + " cells, not 500";
  }
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      const size_t at = static_cast<size_t>(x * kBoardH + y);
      // Cells past the end of a short layout read as wall.
      const int v = at < cells.size() ? cells[at] - '0' : kKindWall;
      const int cell = CellAt(x, y);
      const bool ring = x == 0 || y == 0 || x == kBoardW - 1 || y == kBoardH - 1;
      const bool known = v == 0 || v == 1 || v == 2 || v == 4 || v == 5 || v == 7;
      if (!known && problem.empty()) problem = "unknown cell character at column " +
                                                std::to_string(x) + ", row " + std::to_string(y);
      if (ring && v != kKindWall && problem.empty()) problem = "wall ring broken";
      stage.Wall[cell] = v == kKindWall || v < 0;
      const int floor = v > kKindBlock ? v - kKindBlock : v;
      stage.Target[cell] = floor == kFloorTarget;
      stage.Hole[cell] = floor == kFloorHole;
      if (v >= kKindBlock) stage.Blocks.push_back(cell);
      if (stage.Target[cell]) stage.Targets.push_back(cell);
    }
  }
  const int centre = CellAt(kStartX, kStartY);
  if (problem.empty() && stage.Blocks.size() != kBlockCount) problem = "not four blocks";
  if (problem.empty() && stage.Targets.size() != kBlockCount) problem = "not four targets";
  const bool centreBlocked = stage.Wall[centre] || stage.Hole[centre] ||
                             std::find(stage.Blocks.begin(), stage.Blocks.end(), centre) !=
                                 stage.Blocks.end();
  if (problem.empty() && centreBlocked) problem = "centre is not floor or target";
  if (why) *why = problem;
  return problem.empty();
}

std::vector<int> MoveBlocks(const Stage& stage, const std::vector<int>& blocks, int dir) {
  std::vector<uint8_t> occupied(kPadCells, 0);
  for (const int b : blocks) occupied[b] = 1;
  const int step = kDirStep[dir];
  std::vector<int> moved(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    int ahead = blocks[i] + step;
    while (occupied[ahead]) ahead += step;
    moved[i] = stage.Wall[ahead] ? blocks[i] : blocks[i] + step;
  }
  return moved;
}

uint64_t BlocksKey(const std::vector<int>& blocks) {
  int sorted[kBlockCount] = {};
  std::copy(blocks.begin(), blocks.begin() + kBlockCount, sorted);
  std::sort(sorted, sorted + kBlockCount);
  return PackKey(sorted, 0);
}

// ---------------------------------------------------------------------------------------------
// Search

namespace {

// Pushes a block still needs at the least to reach its nearest target: a push moves every block
// at most one cell, and blocks cross any cell that is not a wall.
std::vector<uint8_t> TargetDistances(const Stage& stage) {
  constexpr uint8_t kFar = 255;
  std::vector<uint8_t> far(kPadCells, kFar);
  std::vector<int> queue;
  for (const int t : stage.Targets) {
    far[t] = 0;
    queue.push_back(t);
  }
  for (size_t at = 0; at < queue.size(); ++at) {
    const int cell = queue[at];
    for (int d = 0; d < 4; ++d) {
      const int next = cell + kDirStep[d];
      if (stage.Wall[next] || far[next] != kFar) continue;
      far[next] = static_cast<uint8_t>(far[cell] + 1);
      queue.push_back(next);
    }
  }
  return far;
}

int PushesStillNeeded(const std::vector<uint8_t>& distance, const int* blocks) {
  int most = 0;
  for (int i = 0; i < kBlockCount; ++i) most = std::max(most, int(distance[blocks[i]]));
  return most;
}

}  // namespace

Exploration Explore(const Stage& stage, const SearchLimits& limits) {
  Exploration ex;
  // A layout the decoder refused has no search: an empty, incomplete exploration.
  if (stage.Blocks.size() != kBlockCount || stage.Player < 0 || stage.Player >= kPadCells) return ex;
  Workspace ws(stage);
  StateTable table;
  const bool haveGoal = stage.Targets.size() == kBlockCount && stage.Blocks.size() == kBlockCount;
  const uint64_t goalKey = haveGoal ? BlocksKey(stage.Targets) : ~uint64_t{0};
  const bool prune = haveGoal && limits.PruneByDistance;
  const std::vector<uint8_t> distance = prune ? TargetDistances(stage) : std::vector<uint8_t>{};

  int blocks[kBlockCount] = {};
  std::copy(stage.Blocks.begin(), stage.Blocks.begin() + kBlockCount, blocks);
  std::sort(blocks, blocks + kBlockCount);
  ws.MarkBlocks(blocks);
  const uint64_t startKey = PackKey(blocks, ws.Flood(stage.Player));
  bool inserted = false;
  table.FindOrInsert(startKey, 0, inserted);
  ex.Keys.push_back(startKey);
  ex.Depth.push_back(0);
  ex.Parent.push_back(0);
  ex.Via.push_back(PushStep{});
  if ((startKey & kBlocksMask) == goalKey) {
    ex.GoalIndex = 0;
    if (limits.StopAtGoal) return ex;
  }

  int moved[kBlockCount] = {};
  int labels[kBlockCount] = {};
  for (size_t at = 0; at < ex.Keys.size(); ++at) {
    const int depth = ex.Depth[at];
    if (depth >= limits.MaxPushes) continue;
    int label = 0;
    UnpackKey(ex.Keys[at], blocks, label);
    if (label == kFallenLabel) continue;
    ws.MarkBlocks(blocks);
    ws.Flood(label);
    // Where a push can start in each direction, found while the region is still marked: a push
    // needs a block beside the player with room behind it.
    int startCount[4] = {};
    int startCells[4][kBlockCount] = {};
    for (int dir = 0; dir < 4; ++dir) {
      const int step = kDirStep[dir];
      for (int b = 0; b < kBlockCount; ++b) {
        const int front = blocks[b];
        const int behind = front + step;
        if (!ws.Flooded(front - step)) continue;
        if (stage.Wall[behind] || ws.HasBlock(behind)) continue;
        startCells[dir][startCount[dir]++] = front - step;
      }
    }
    for (int dir = 0; dir < 4; ++dir) {
      const int count = startCount[dir];
      if (count == 0) continue;
      const int step = kDirStep[dir];
      MoveMarkedBlocks(stage, ws, blocks, dir, moved);
      if (prune && depth + 1 + PushesStillNeeded(distance, moved) > limits.MaxPushes) continue;
      ws.MarkBlocks(moved);
      const bool solved = PackKey(moved, 0) == goalKey;
      // The player ends where the pushed block stood; starts that end in one region give one
      // state, so each region is flooded once. Ending on a hole is a fall, which the game
      // forgives only when that push solves the stage.
      const int* starts = startCells[dir];
      for (int i = 0; i < count; ++i) labels[i] = -1;
      for (int i = 0; i < count; ++i) {
        if (labels[i] >= 0) continue;
        const int landing = starts[i] + step;
        if (stage.Hole[landing]) {
          for (int j = i; j < count; ++j) {
            if (labels[j] < 0 && stage.Hole[starts[j] + step]) labels[j] = kFallenLabel;
          }
          if (!solved && !limits.KeepFalls) continue;
        } else {
          labels[i] = ws.Flood(landing);
          for (int j = i + 1; j < count; ++j) {
            if (labels[j] < 0 && ws.Flooded(starts[j] + step)) labels[j] = labels[i];
          }
        }
        const uint64_t key = PackKey(moved, labels[i]);
        const uint32_t index = static_cast<uint32_t>(ex.Keys.size());
        const uint32_t found = table.FindOrInsert(key, index, inserted);
        if (limits.KeepEdges) ex.Edges.emplace_back(static_cast<uint32_t>(at), found);
        if (!inserted) continue;
        ex.Keys.push_back(key);
        ex.Depth.push_back(static_cast<uint8_t>(depth + 1));
        ex.Parent.push_back(static_cast<uint32_t>(at));
        ex.Via.push_back(PushStep{CellX(starts[i]), CellY(starts[i]), dir});
        if (solved && ex.GoalIndex < 0) {
          ex.GoalIndex = index;
          if (limits.StopAtGoal) return ex;
        }
        if (ex.Keys.size() >= limits.MaxStates) return ex;
      }
      ws.MarkBlocks(blocks);
    }
  }
  ex.Complete = true;
  return ex;
}

Solution Solve(const Stage& stage, int maxPushes) {
  SearchLimits limits;
  limits.MaxPushes = maxPushes;
  limits.PruneByDistance = true;
  const Exploration ex = Explore(stage, limits);
  Solution solution;
  solution.StatesVisited = ex.Keys.size();
  if (ex.GoalIndex < 0) return solution;
  solution.MinPushes = ex.Depth[ex.GoalIndex];
  for (size_t at = static_cast<size_t>(ex.GoalIndex); at != 0; at = ex.Parent[at]) {
    solution.Pushes.push_back(ex.Via[at]);
  }
  std::reverse(solution.Pushes.begin(), solution.Pushes.end());
  return solution;
}

std::string DrawStage(const Stage& stage) {
  std::string text;
  for (int y = 0; y < kBoardH; ++y) {
    for (int x = 0; x < kBoardW; ++x) {
      const int cell = CellAt(x, y);
      const bool block = std::find(stage.Blocks.begin(), stage.Blocks.end(), cell) !=
                         stage.Blocks.end();
      char c = '.';
      if (stage.Wall[cell]) c = '#';
      else if (block) c = stage.Target[cell] ? '*' : 'B';
      else if (cell == stage.Player) c = '@';
      else if (stage.Target[cell]) c = 'o';
      else if (stage.Hole[cell]) c = '^';
      text.push_back(c);
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace StageSolver
