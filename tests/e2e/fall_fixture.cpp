// A profile for the end-to-end fall test: finds the first stage with a hole the player can walk
// into from the start, writes settings and save files (through the game's own save) into a
// folder with its level open and selected on the grid, and prints the level, the skips from the
// level's first stage to it and the steps of the walk into the hole as letters U, R, D and L:
// "FALL <level> <skips> <steps>". Stages are looked up in the table the game is built with.
//
//   fall_fixture <folder>
#include <cstdio>
#include <string>

#include "MyGame.h"
#include "../unit/walk_path.h"

namespace {

constexpr int kGridSide = 12;
// Indexed by the solver's direction numbers.
constexpr char kStepLetters[] = "URDL";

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
  const HoleWalk walk = FindHoleWalk(game);
  const int level = walk.Stage / MyGame::kStagesPerLevel + 1;
  const int skips = walk.Stage % MyGame::kStagesPerLevel;
  if (walk.Stage < 0 || level > MyGame::kLevelRecordCount) {
    std::fprintf(stderr, "fall_fixture: no stage of a level has a hole to walk into\n");
    return 1;
  }
  std::string steps;
  int x = int(game.PlayerX), y = int(game.PlayerY);
  for (const auto& [nx, ny] : walk.Path) {
    steps += kStepLetters[StepDir(x, y, nx, ny)];
    x = nx, y = ny;
  }
  steps += kStepLetters[walk.Dir];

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
  std::printf("FALL %d %d %s\n", level, skips, steps.c_str());
  return 0;
}
