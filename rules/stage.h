// The puzzle's board as every part of the game sees it: its size, the cell codes of a layout, the
// padded grid the rules work on, the four directions, and a Stage (walls, holes, targets, blocks
// and the player). Plain C++ with no engine, shared by the game, its tools and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Rules {

constexpr int kBoardW = 25;
constexpr int kBoardH = 20;
constexpr int kBoardCells = kBoardW * kBoardH;
constexpr int kBlockCount = 4;
constexpr int kStartX = kBoardW / 2;
constexpr int kStartY = kBoardH / 2;
constexpr int kMinAllowance = 5;
constexpr int kMaxAllowance = 24;

// Cell codes of a layout: a kind (empty, wall, block) plus the floor under it (plain, target,
// hole); a block's code is kKindBlock plus its floor.
constexpr int kKindEmpty = 0, kKindWall = 1, kKindBlock = 5;
constexpr int kFloorPlain = 0, kFloorTarget = 2, kFloorHole = 4;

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
inline bool OnBoard(int x, int y) { return x >= 0 && y >= 0 && x < kBoardW && y < kBoardH; }

// Walls, holes and targets never change; blocks and the player do.
struct Stage {
  std::array<uint8_t, kPadCells> Wall{};
  std::array<uint8_t, kPadCells> Hole{};
  std::array<uint8_t, kPadCells> Target{};
  std::vector<int> Blocks;   // padded cells, any order
  std::vector<int> Targets;  // padded cells, any order
  int Player = CellAt(kStartX, kStartY);
};

bool HasBlock(const Stage& stage, int cell);

// Draws the board as text: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block, '*' block on a
// target, '@' the player.
std::string DrawStage(const Stage& stage);

}  // namespace Rules
