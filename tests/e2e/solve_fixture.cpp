// Profiles and read-backs for the end-to-end tests of durable progress.
//
//   solve_fixture make <folder>      writes a profile into <folder> on which Enter, Enter from the
//                                    title starts level 1 at once (the first lesson done, level 1
//                                    selected, steps instant) and prints "SOLVE <steps>": the
//                                    certificate of level 1's first stage, as letters U R D L
//   solve_fixture progress <folder>  loads <folder> as a start of the game does (the save, its
//                                    last good copy, the records and the journal) and prints
//                                    "PROGRESS <level 1's progress>", writing nothing
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "MyGame.h"
#include "stages/stage_certificates.h"

namespace {

constexpr int kGridSide = 12;

void Aim(MyGame& game, const char* folder) {
  game.SetBaseDir((std::string(folder) + "/plintor2").c_str());
  game.GameNum = MyGame::kGameNumber;
  std::snprintf(game.GameTitle, sizeof game.GameTitle, "%s", "Plintor 2");
}

std::string FirstCertificate() {
  std::istringstream lines(kStageCertificates);
  int stage = -1;
  std::string steps;
  while (lines >> stage >> steps)
    if (stage == 0) return steps;
  return "";
}

int Make(MyGame& game) {
  game.KeyDefaults();
  game.Load();
  for (int column = 1; column <= kGridSide; ++column)
    for (int row = 1; row <= kGridSide; ++row)
      if (MyGame::SpiralAt(column, row, kGridSide, kGridSide) == 1) {
        game.Settings[MyGame::kGridXSetting] = column;
        game.Settings[MyGame::kGridYSetting] = row;
      }
  game.Settings[MyGame::kSelectedLevelSetting] = 1;
  game.Save();
  while (game.SavePending > 0) game.SaveBit();
  game.LessonState = MyGame::kLessonFinished;
  game.WriteRecords();
  game.MoveSpeed = MyGame::kSpeedInstant;
  game.RecordsSavePending = 1;
  game.GameBreak = 1;
  game.PlayRecordsStep();
  std::printf("SOLVE %s\n", FirstCertificate().c_str());
  return 0;
}

int Progress(MyGame& game) {
  game.Writer = 0;
  game.Load();
  game.CountPars();
  game.LoadRecords();
  game.ReplayJournal();
  game.MendProgress();
  std::printf("PROGRESS %d\n", game.Record(1).Progress);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "make") != 0 && std::strcmp(argv[1], "progress") != 0)) {
    std::fprintf(stderr, "usage: solve_fixture make|progress <folder>\n");
    return 2;
  }
  MyGame& game = ThisGame;
  Aim(game, argv[2]);
  return std::strcmp(argv[1], "make") == 0 ? Make(game) : Progress(game);
}
