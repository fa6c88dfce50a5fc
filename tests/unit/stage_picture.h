// Small stages drawn as text for the solver and dead-end tests: '#' wall, '.' floor, 'o' target,
// '^' hole, 'B' block, '*' block on a target, '@' the player. The picture sits at the top-left of
// the board; everything not drawn is wall.
#pragma once

#include <string>
#include <vector>

#include "stage.h"

inline Rules::Stage StageFromPicture(const std::vector<std::string>& rows) {
  Rules::Stage stage;
  stage.Wall.fill(1);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const int cell = Rules::CellAt(int(x), int(y));
      stage.Wall[cell] = c == '#';
      stage.Hole[cell] = c == '^';
      stage.Target[cell] = c == 'o' || c == '*';
      if (c == 'B' || c == '*') stage.Blocks.push_back(cell);
      if (stage.Target[cell]) stage.Targets.push_back(cell);
      if (c == '@') stage.Player = cell;
    }
  }
  return stage;
}
