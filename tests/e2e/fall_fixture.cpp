// A profile for the end-to-end fall test: finds the first stage with a hole the player can walk
// into from the start, writes settings and save files (through the game's own save) into a
// folder with its level open and selected on the grid, and prints the level, the skips from the
// level's first stage to it and the keys of the walk into the hole: "FALL <level> <skips> <keys>". Stages are looked up in the table the game is built with.
//
//   fall_fixture <folder>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "stagesolver.h"
#include "../unit/walk_path.h"

namespace {

constexpr int kGridSide = 12;
const char* const kKeyNames[4] = {"Up", "Right", "Down", "Left"};

// The keys that walk the player from the start of the loaded stage into a hole; empty if none.
std::vector<int> WalkIntoAHole(MyGame& game) {
  for (int x = 0; x < game.BoardW; ++x) {
    for (int y = 0; y < game.BoardH; ++y) {
      std::vector<std::pair<int, int>> path;
      if (game.isSolid(x, y) || game.isDead(x, y) || !WalkPath(game, x, y, path)) continue;
      for (int d = 0; d < 4; ++d) {
        const int hx = x + StageSolver::kDirX[d], hy = y + StageSolver::kDirY[d];
        if (game.isSolid(hx, hy) || !game.isDead(hx, hy) || game.CellAt(hx, hy) == nullptr) continue;
        std::vector<int> keys;
        int px = int(game.PlayerX), py = int(game.PlayerY);
        for (const auto& [nx, ny] : path) {
          keys.push_back(ny < py ? 0 : nx > px ? 1 : ny > py ? 2 : 3);
          px = nx, py = ny;
        }
        keys.push_back(d);
        return keys;
      }
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fall_fixture <folder>\n");
    return 2;
  }
  MyGame& game = ThisGame;
  game.SetBaseDir((std::string(argv[1]) + "/plintor2").c_str());
  game.GameNum = MyGame::kGameNumber;
  std::snprintf(game.GameTitle, sizeof game.GameTitle, "%s", "Plintor 2");
  for (int stage = 0; stage < MyGame::kLevelRecordCount * MyGame::kStagesPerLevel; ++stage) {
    const int level = stage / MyGame::kStagesPerLevel + 1, skips = stage % MyGame::kStagesPerLevel;
    game.GetLev(stage, 0);
    const std::vector<int> keys = WalkIntoAHole(game);
    if (keys.empty()) continue;
    // A fresh profile (a new user, the default keys) on which the level is open, selected and
    // reached to its last stage, so skip leads to the stage.
    game.KeyDefaults();
    game.Load();
    game.Record(level).Progress = 4;
    for (int column = 1; column <= kGridSide; ++column)
      for (int row = 1; row <= kGridSide; ++row)
        if (MyGame::SpiralAt(column, row, kGridSide, kGridSide) == level) {
          game.Settings[MyGame::kGridXSetting] = column;
          game.Settings[MyGame::kGridYSetting] = row;
        }
    game.Settings[MyGame::kSelectedLevelSetting] = level;
    game.Save();
    while (game.SavePending > 0) game.SaveBit();
    // The game's log shares standard output; the answer is the line that starts "FALL".
    std::printf("FALL %d %d", level, skips);
    for (const int k : keys) std::printf(" %s", kKeyNames[k]);
    std::printf("\n");
    return 0;
  }
  std::fprintf(stderr, "fall_fixture: no stage has a hole to walk into\n");
  return 1;
}
