// A shortest walk of the player across the loaded board by the game's walking rule: onto cells
// that are neither solid nor holes. Tests that replay solver solutions walk between pushes with it,
// and the fall tests, unit and end-to-end alike, find their hole with it.
#pragma once

#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "stagesolver.h"
#include "stages/stage_table.h"

// The direction number (0 up, 1 right, 2 down, 3 left) of a step between neighbouring cells.
inline int StepDir(int fromX, int fromY, int toX, int toY) {
  return toY < fromY ? 0 : toX > fromX ? 1 : toY > fromY ? 2 : 3;
}

// Fills `path` with the cells from the player's next step to (x, y); false when (x, y) cannot be
// reached. A walk to the player's own cell is an empty path.
inline bool WalkPath(MyGame& game, int x, int y, std::vector<std::pair<int, int>>& path) {
  const int w = int(game.BoardW), h = int(game.BoardH);
  path.clear();
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  std::array<int, 25 * 20> from{};
  from.fill(-1);
  const int start = int(game.PlayerX) * h + int(game.PlayerY);
  from[start] = start;
  std::deque<int> queue{start};
  while (!queue.empty() && from[x * h + y] < 0) {
    const int cell = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int nx = cell / h + StageSolver::kDirX[d], ny = cell % h + StageSolver::kDirY[d];
      if (game.isSolid(nx, ny) || game.isDead(nx, ny) || from[nx * h + ny] >= 0) continue;
      from[nx * h + ny] = cell;
      queue.push_back(nx * h + ny);
    }
  }
  if (from[x * h + y] < 0) return false;
  for (int cell = x * h + y; cell != start; cell = from[cell]) path.insert(path.begin(), {cell / h, cell % h});
  return true;
}

// The first stage of the table with a hole the player can walk into from the start without a
// push: the walk to the cell beside the hole (as WalkPath gives it) and the direction of the hole
// from that cell. The stage is left loaded; Stage is -1 when no stage has such a hole.
struct HoleWalk {
  int Stage = -1;
  std::pair<int, int> Beside;
  int Dir = 0;
  std::vector<std::pair<int, int>> Path;
};

inline HoleWalk FindHoleWalk(MyGame& game) {
  for (int s = 0; s < kStageCount; ++s) {
    game.GetLev(s, 0);
    for (int x = 0; x < game.BoardW; ++x) {
      for (int y = 0; y < game.BoardH; ++y) {
        if (game.isSolid(x, y) || game.isDead(x, y)) continue;
        for (int d = 0; d < 4; ++d) {
          const int hx = x + StageSolver::kDirX[d], hy = y + StageSolver::kDirY[d];
          const float* hole = game.CellAt(hx, hy);
          // A block standing on the hole would be pushed, not walked into.
          const bool walkable = hole && hole[MyGame::kCellFloor] == MyGame::kFloorHole;
          if (!walkable || game.isSolid(hx, hy)) continue;
          HoleWalk walk{s, {x, y}, d, {}};
          if (WalkPath(game, x, y, walk.Path)) return walk;
        }
      }
    }
  }
  return {};
}
