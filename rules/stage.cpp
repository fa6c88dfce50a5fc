// Queries on a stage and its drawing as text, for tools and test messages.
#include "stage.h"

#include <algorithm>

namespace Rules {

bool HasBlock(const Stage& stage, int cell) {
  return std::find(stage.Blocks.begin(), stage.Blocks.end(), cell) != stage.Blocks.end();
}

std::string DrawStage(const Stage& stage) {
  std::string text;
  for (int y = 0; y < kBoardH; ++y) {
    for (int x = 0; x < kBoardW; ++x) {
      const int cell = CellAt(x, y);
      char c = '.';
      if (stage.Wall[cell]) c = '#';
      else if (HasBlock(stage, cell)) c = stage.Target[cell] ? '*' : 'B';
      else if (cell == stage.Player) c = '@';
      else if (stage.Target[cell]) c = 'o';
      else if (stage.Hole[cell]) c = '^';
      text.push_back(c);
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace Rules
