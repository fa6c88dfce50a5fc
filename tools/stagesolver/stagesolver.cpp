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
// Work space of one search: cell marks are generation stamps, so nothing is cleared per state.

class Workspace {
 public:
  explicit Workspace(const Stage& stage) {
    BlockMark.fill(0);
    FloodMark.fill(0);
    // Open sides of every cell the player may stand on, so floods skip walls and holes early.
    for (int cell = 0; cell < kPadCells; ++cell) {
      OpenSides[cell] = 0;
      const int x = CellX(cell), y = CellY(cell);
      if (x < 0 || y < 0 || x >= kBoardW || y >= kBoardH) continue;
      for (int d = 0; d < 4; ++d) {
        const int next = cell + kDirStep[d];
        if (!stage.Wall[next] && !stage.Hole[next]) OpenSides[cell] |= 1 << d;
      }
    }
  }

  void MarkBlocks(const int* blocks) {
    ++BlockGen;
    for (int i = 0; i < kBlockCount; ++i) BlockMark[blocks[i]] = BlockGen;
  }
  bool HasBlock(int cell) const { return BlockMark[cell] == BlockGen; }
  bool Flooded(int cell) const { return FloodMark[cell] == FloodGen; }

  // Marks the player's walking region around `from` (which is always part of it) among the
  // given blocks, and returns its lowest cell, which names the region. The blocks carry the stamp
  // one above the region's for this flood, so one comparison rules out both blocks and cells
  // already reached.
  int Flood(int from, const int* blocks) {
    FloodGen += 2;
    for (int i = 0; i < kBlockCount; ++i) FloodMark[blocks[i]] = FloodGen + 1;
    FloodMark[from] = FloodGen;
    int top = 0;
    Stack[top++] = from;
    int lowest = from;
    while (top > 0) {
      const int cell = Stack[--top];
      lowest = std::min(lowest, cell);
      for (int sides = OpenSides[cell]; sides != 0; sides &= sides - 1) {
        const int next = cell + kDirStep[__builtin_ctz(sides)];
        if (FloodMark[next] < FloodGen) {
          FloodMark[next] = FloodGen;
          Stack[top++] = next;
        }
      }
    }
    return lowest;
  }

 private:
  std::array<uint32_t, kPadCells> BlockMark;
  std::array<uint32_t, kPadCells> FloodMark;
  std::array<uint8_t, kPadCells> OpenSides;
  uint32_t BlockGen = 0;
  uint32_t FloodGen = 0;
  std::array<int, kPadCells> Stack;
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

Exploration Explore(const Stage& stage, const SearchLimits& limits) {
  Exploration ex;
  Workspace ws(stage);
  StateTable table;
  const bool haveGoal = stage.Targets.size() == kBlockCount && stage.Blocks.size() == kBlockCount;
  const uint64_t goalKey = haveGoal ? BlocksKey(stage.Targets) : ~uint64_t{0};

  int blocks[kBlockCount] = {};
  std::copy(stage.Blocks.begin(), stage.Blocks.begin() + kBlockCount, blocks);
  std::sort(blocks, blocks + kBlockCount);
  ws.MarkBlocks(blocks);
  const uint64_t startKey = PackKey(blocks, ws.Flood(stage.Player, blocks));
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
    ws.MarkBlocks(blocks);
    ws.Flood(label, blocks);
    // Where a push can start in each direction, found while the region is still marked: a push
    // needs a block beside the player with room behind it, and a block on a hole is never pushed
    // by hand, because the player would follow it onto the hole.
    int startCount[4] = {};
    int startCells[4][kBlockCount] = {};
    for (int dir = 0; dir < 4; ++dir) {
      const int step = kDirStep[dir];
      for (int b = 0; b < kBlockCount; ++b) {
        const int front = blocks[b];
        const int behind = front + step;
        if (!ws.Flooded(front - step) || stage.Hole[front]) continue;
        if (stage.Wall[behind] || ws.HasBlock(behind)) continue;
        startCells[dir][startCount[dir]++] = front - step;
      }
    }
    for (int dir = 0; dir < 4; ++dir) {
      const int count = startCount[dir];
      if (count == 0) continue;
      const int step = kDirStep[dir];
      MoveMarkedBlocks(stage, ws, blocks, dir, moved);
      ws.MarkBlocks(moved);
      // The player ends where the pushed block stood; starts that end in one region give one
      // state, so each region is flooded once.
      const int* starts = startCells[dir];
      for (int i = 0; i < count; ++i) labels[i] = -1;
      for (int i = 0; i < count; ++i) {
        if (labels[i] >= 0) continue;
        labels[i] = ws.Flood(starts[i] + step, moved);
        for (int j = i + 1; j < count; ++j) {
          if (labels[j] < 0 && ws.Flooded(starts[j] + step)) labels[j] = labels[i];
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
        if ((key & kBlocksMask) == goalKey && ex.GoalIndex < 0) {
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
