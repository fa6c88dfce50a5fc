// Stage solver: decodes a run-length-coded stage and searches it breadth-first over pushes, so it
// finds the least number of pushes that puts four blocks on four targets under the game's rules.
// Plain C++ with no engine dependency, shared by the solver tool, the generator and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace StageSolver {

constexpr int kBoardW = 25;
constexpr int kBoardH = 20;
constexpr int kBoardCells = kBoardW * kBoardH;
constexpr int kBlockCount = 4;
constexpr int kStartX = kBoardW / 2;
constexpr int kStartY = kBoardH / 2;
constexpr int kMinAllowance = 5;
constexpr int kMaxAllowance = 24;

// The board is held with a one-cell wall border around it, so a step off the board meets a wall
// without a bounds check. Cells of that padded grid are numbered row by row.
constexpr int kPadW = kBoardW + 2;
constexpr int kPadH = kBoardH + 2;
constexpr int kPadCells = kPadW * kPadH;

// Directions in the game's facing order: 0 up, 1 right, 2 down, 3 left.
constexpr int kDirX[4] = {0, 1, 0, -1};
constexpr int kDirY[4] = {-1, 0, 1, 0};
constexpr int kDirStep[4] = {-kPadW, 1, kPadW, -1};

inline int CellAt(int x, int y) { return (y + 1) * kPadW + (x + 1); }
inline int CellX(int cell) { return cell % kPadW - 1; }
inline int CellY(int cell) { return cell / kPadW - 1; }

// Expands the run letters of a layout: 'B'..'Z' are 2..26 walls, 'b'..'p' are 2..16 floors,
// everything else stands for itself. The result is column by column, 20 cells per column.
std::string ExpandLayout(const std::string& layout);

// A stage as the solver sees it. Walls, holes and targets never change; blocks and the player do.
struct Stage {
  std::array<uint8_t, kPadCells> Wall{};
  std::array<uint8_t, kPadCells> Hole{};
  std::array<uint8_t, kPadCells> Target{};
  std::vector<int> Blocks;   // padded cells, any order
  std::vector<int> Targets;  // padded cells, any order
  int Player = CellAt(kStartX, kStartY);
};

// Reads a layout as the game does (missing cells are wall). Returns false, with the reason in
// *why, when the layout breaks a rule every shipped stage keeps: exactly 500 cells, only the cell
// characters 0 1 2 4 5 7, a wall ring, four blocks, four targets, floor or target at the centre.
bool DecodeStage(const std::string& layout, Stage& stage, std::string* why);

// Moves blocks one push in direction dir: every block whose line of blocks ahead ends in a cell
// that is not a wall moves one cell. Returns the new cells in the same order as given.
std::vector<int> MoveBlocks(const Stage& stage, const std::vector<int>& blocks, int dir);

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
};

Exploration Explore(const Stage& stage, const SearchLimits& limits);

// Packs four block cells (any order) as a key's block part.
uint64_t BlocksKey(const std::vector<int>& blocks);

struct Solution {
  int MinPushes = -1;  // -1: no solution within the limit
  size_t StatesVisited = 0;
  std::vector<PushStep> Pushes;
};

Solution Solve(const Stage& stage, int maxPushes);

// Draws the board as text: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block, '*' block on a
// target, '@' the player's start.
std::string DrawStage(const Stage& stage);

}  // namespace StageSolver
