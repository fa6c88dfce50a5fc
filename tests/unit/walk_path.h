// A shortest walk of the player across the loaded board by the rules' walk. Tests that replay
// solver solutions walk between pushes with it, and the fall tests, unit and end-to-end alike,
// find their hole with it.
#pragma once

#include <utility>
#include <vector>

#include "MyGame.h"
#include "moves.h"
#include "stages/stage_table.h"

// The direction number (0 up, 1 right, 2 down, 3 left) of a step between neighbouring cells.
inline int StepDir(int fromX, int fromY, int toX, int toY) {
  return toY < fromY ? 0 : toX > fromX ? 1 : toY > fromY ? 2 : 3;
}

// Fills `path` with the cells from the player's next step to (x, y) by the rules' shortest walk;
// false when (x, y) cannot be reached. A walk to the player's own cell is an empty path.
inline bool WalkPath(MyGame& game, int x, int y, std::vector<std::pair<int, int>>& path) {
  path.clear();
  if (!Rules::OnBoard(x, y)) return false;
  const Rules::Stage stage = game.LiveStage();
  std::vector<int> dirs;
  if (!Rules::WalkPath(stage, stage.Player, Rules::CellAt(x, y), dirs)) return false;
  int cell = stage.Player;
  for (const int d : dirs) {
    cell += Rules::kDirStep[d];
    path.emplace_back(Rules::CellX(cell), Rules::CellY(cell));
  }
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
          const int hx = x + Rules::kDirX[d], hy = y + Rules::kDirY[d];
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
