// The breadth-first search over pushes and its state keys. Walking is free, so a state is the
// four block cells plus the region the player can walk in; the region is named by its lowest
// cell, which keeps states that differ only by walking equal.
#include "search.h"

#include <algorithm>

#include "moves.h"

namespace Rules {

uint64_t MixKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

uint64_t StateKey(const int* sortedBlocks, int playerLabel) {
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

uint64_t BlocksKey(const std::vector<int>& blocks) {
  int sorted[kBlockCount] = {};
  std::copy(blocks.begin(), blocks.begin() + kBlockCount, sorted);
  std::sort(sorted, sorted + kBlockCount);
  return StateKey(sorted, 0);
}

namespace {

// ---------------------------------------------------------------------------------------------
// State table: open addressing over 64-bit keys. Key 0 never occurs (block cells lie inside the
// wall border, so every packed cell is above 0) and marks an empty slot.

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

// The push rule on the blocks marked in the region's work space; results land in `moved`, sorted.
void MoveMarkedBlocks(const Stage& stage, const WalkRegion& ws, const int* blocks, int dir,
                      int* moved) {
  const auto marked = [&](int cell) { return ws.HasBlock(cell); };
  for (int i = 0; i < kBlockCount; ++i) moved[i] = PushedTo(stage, marked, blocks[i], dir);
  std::sort(moved, moved + kBlockCount);
}

}  // namespace

namespace {

// Pushes a block still needs at the least to reach its nearest target: a push moves every block
// at most one cell, and blocks cross any cell that is not a wall.
// A block that no target can be reached from, whatever the pushes left.
constexpr uint8_t kFar = 255;

std::vector<uint8_t> TargetDistances(const Stage& stage) {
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

// How often a search looks at its cancel flag: a few hundred microseconds of states.
constexpr size_t kCancelCheckStates = 256;

Exploration Explore(const Stage& stage, const SearchLimits& limits) {
  Exploration ex;
  // A layout the decoder refused has no search: an empty, incomplete exploration.
  if (stage.Blocks.size() != kBlockCount || stage.Player < 0 || stage.Player >= kPadCells) return ex;
  WalkRegion ws(stage);
  StateTable table;
  const bool haveGoal = stage.Targets.size() == kBlockCount && stage.Blocks.size() == kBlockCount;
  const uint64_t goalKey = haveGoal ? BlocksKey(stage.Targets) : ~uint64_t{0};
  const bool prune = haveGoal && limits.PruneByDistance;
  const std::vector<uint8_t> distance = prune ? TargetDistances(stage) : std::vector<uint8_t>{};

  int blocks[kBlockCount] = {};
  std::copy(stage.Blocks.begin(), stage.Blocks.begin() + kBlockCount, blocks);
  std::sort(blocks, blocks + kBlockCount);
  ws.MarkBlocks(blocks);
  const uint64_t startKey = StateKey(blocks, ws.Flood(stage.Player));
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
  bool cut = false;
  for (size_t at = 0; at < ex.Keys.size(); ++at) {
    if (limits.Cancel && at % kCancelCheckStates == 0 && limits.Cancel->load(std::memory_order_relaxed)) return ex;
    const int depth = ex.Depth[at];
    int label = 0;
    UnpackKey(ex.Keys[at], blocks, label);
    if (label == kFallenLabel) continue;
    if (depth >= limits.MaxPushes) {
      cut = true;
      continue;
    }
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
      const int needed = prune ? PushesStillNeeded(distance, moved) : 0;
      if (depth + 1 + needed > limits.MaxPushes) {
        // A block cut off from every target is dead at any push limit; anything else was cut by it.
        cut = cut || needed < kFar;
        continue;
      }
      ws.MarkBlocks(moved);
      const bool solved = StateKey(moved, 0) == goalKey;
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
          if (Falls(stage, landing, solved) && !limits.KeepFalls) continue;
        } else {
          labels[i] = ws.Flood(landing);
          for (int j = i + 1; j < count; ++j) {
            if (labels[j] < 0 && ws.Flooded(starts[j] + step)) labels[j] = labels[i];
          }
        }
        const uint64_t key = StateKey(moved, labels[i]);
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
  ex.Exhausted = !cut;
  return ex;
}

Solution Solve(const Stage& stage, int maxPushes) {
  SearchLimits limits;
  limits.MaxPushes = maxPushes;
  return Solve(stage, limits);
}

Solution Solve(const Stage& stage, const SearchLimits& given) {
  SearchLimits limits = given;
  limits.PruneByDistance = true;
  limits.StopAtGoal = true;
  const Exploration ex = Explore(stage, limits);
  Solution solution;
  solution.StatesVisited = ex.Keys.size();
  solution.Decided = ex.GoalIndex >= 0 || ex.Complete;
  if (ex.GoalIndex < 0) return solution;
  solution.MinPushes = ex.Depth[ex.GoalIndex];
  for (size_t at = static_cast<size_t>(ex.GoalIndex); at != 0; at = ex.Parent[at]) {
    solution.Pushes.push_back(ex.Via[at]);
  }
  std::reverse(solution.Pushes.begin(), solution.Pushes.end());
  return solution;
}

}  // namespace Rules
