// The search over pushes: a breadth-first search that finds the least number of pushes that puts
// four blocks on four targets, the state keys it and the dead-end check share, and Solve. Walking
// is free, so a state is the four block cells plus the region the player can walk in.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "stage.h"

namespace Rules {

// One push of a solution: the player stands on (X, Y) and pushes in direction Dir.
struct PushStep {
  int X = 0;
  int Y = 0;
  int Dir = 0;
};

// A search state packs the four block cells (sorted) and the player's region, named by its
// lowest cell, into one 64-bit key. A player who ended a push on a hole has no region: label 0,
// a cell of the wall border, marks that fallen state, which is never expanded.
constexpr int kCellBits = 10;
constexpr int kFallenLabel = 0;
constexpr uint64_t kCellMask = (1u << kCellBits) - 1;
constexpr uint64_t kBlocksMask = (uint64_t{1} << (kCellBits * kBlockCount)) - 1;

// Packs four sorted block cells and a region label into a state key, and back.
uint64_t StateKey(const int* sortedBlocks, int playerLabel);
void UnpackKey(uint64_t key, int* blocks, int& playerLabel);
// Packs four block cells (any order) as a key's block part.
uint64_t BlocksKey(const std::vector<int>& blocks);
// Spreads a key's bits for the hash tables of the searches.
uint64_t MixKey(uint64_t key);

struct SearchLimits {
  int MaxPushes = kMaxAllowance;
  size_t MaxStates = 8000000;
  bool StopAtGoal = true;  // stop at the first solved state (needs targets)
  bool KeepEdges = false;  // record every push between states, for analysis
  // A push that carries the player onto a hole counts only when it solves the stage (the game
  // sees the stage solved before the player falls). Without targets, keep those fallen states
  // too, so a generator can make any of their arrangements the targets.
  bool KeepFalls = false;
  // With targets, skip states that cannot be solved within MaxPushes even if every push moved
  // every block towards its nearest target; the least pushes found stay the same, but the
  // states kept are then no longer every state within reach (Solve uses it, analysis must not).
  bool PruneByDistance = false;
  // Read now and then while the search runs: once it holds true the search stops, incomplete, so
  // a worker can drop a search whose position play has already left.
  const std::atomic<bool>* Cancel = nullptr;
};

// The states reached by a breadth-first search, in the order they were found, so depths never
// decrease along the arrays.
struct Exploration {
  std::vector<uint64_t> Keys;
  std::vector<uint8_t> Depth;
  std::vector<uint32_t> Parent;
  std::vector<PushStep> Via;  // the push that first reached the state
  std::vector<std::pair<uint32_t, uint32_t>> Edges;
  int64_t GoalIndex = -1;  // first solved state, or -1
  bool Complete = false;   // every state within MaxPushes was expanded
  // Complete, and no state was left unexpanded for the push limit or pruning: every position
  // the stage can reach was searched, so without a goal the stage has no solution at all.
  bool Exhausted = false;
};

Exploration Explore(const Stage& stage, const SearchLimits& limits);

struct Solution {
  int MinPushes = -1;  // -1: no solution within the limit
  size_t StatesVisited = 0;
  std::vector<PushStep> Pushes;
  // A solution was found, or every state within the limit was searched: without one, "no
  // solution" only means the search was cut short.
  bool Decided = false;
};

Solution Solve(const Stage& stage, int maxPushes);
// The same search with the caller's state cap and cancel flag; pruning and the stop at the first
// solution are always on.
Solution Solve(const Stage& stage, const SearchLimits& limits);

}  // namespace Rules
