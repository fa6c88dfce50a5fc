// Loading a stage: looks it up in the stage table, decodes its layout with the rules' decoder and
// puts it on the board with its look and music.
#include <cmath>

#include "MyGame.h"
#include "layout.h"
#include "stages/stage_table.h"

namespace {

constexpr int kFallbackAllowance = 5;
constexpr int kStageSeedFactor = 37;
// Background channels are drawn until they are dark enough to keep the tiles readable.
constexpr float kBackgroundLimit = 350;
constexpr float kBackgroundForceDraw = 5000;
constexpr int kBackgroundStep = 16;
constexpr int kFirstTileSheet = 11, kLastTileSheet = 19;
constexpr int kLastTileVariant = 5;

const char* const kStageTracks[7] = {"Alive.ogg",    "Grouped.ogg", "Calmer.ogg", "Xceptance.ogg",
                                     "Freezing.ogg", "Yet.ogg",     "Trade.ogg"};

}  // namespace

bool MyGame::DecodeLayout(const string& layout) {
  Rules::Stage stage;
  if (!Rules::DecodeStage(layout, stage, nullptr)) return false;
  PutStage(stage);
  return true;
}

void MyGame::PutStage(const Rules::Stage& stage) {
  for (int x = 0; x < kStageBoardW; ++x) {
    for (int y = 0; y < kStageBoardH; ++y) {
      float* cell = &Board[(y * kBoardStride + x) * kCellFloats];
      for (int f = 0; f < kCellFloats; ++f) cell[f] = 0;
      const int at = Rules::CellAt(x, y);
      if (stage.Wall[at]) cell[kCellKind] = kKindWall;
      if (Rules::HasBlock(stage, at)) cell[kCellKind] = kKindBlock;
      if (stage.Target[at]) cell[kCellFloor] = kFloorTarget;
      if (stage.Hole[at]) cell[kCellFloor] = kFloorHole;
    }
  }
}

string MyGame::GetLevDat(int stage) {
  if (LessonRoom >= 0) {
    PushBudget = LessonAllowance(LessonRoom);
    return LessonCells(LessonRoom);
  }
  if (stage < 0 || stage >= kStageCount) {
    PushBudget = kFallbackAllowance;
    return kStageTable[0].Layout;
  }
  PushBudget = kStageTable[stage].Allowance;
  return kStageTable[stage].Layout;
}

void MyGame::GetLev(int stage, int withMusic) {
  // Everything random below comes from this seed, so a stage looks the same at every load.
  SeedRnd(stage * kStageSeedFactor);
  // A negative stage leaves a negative remainder, which names no track.
  if (withMusic == 1 && stage % 7 >= 0) PlayMusic(kStageTracks[stage % 7]);
  StageIndex = stage;
  // A restart keeps the help used on the stage; a stage loaded anew starts unhelped.
  if (withMusic == 1) StageHelped = 0;
  PushBudget = 0;
  PushesLeft = 0;
  const string layout = GetLevDat(stage);
  PushesLeft = PushBudget;
  BoardW = kStageBoardW;
  BoardH = kStageBoardH;
  CellFloats = kCellFloats;

  BackR = kBackgroundForceDraw;
  while (BackR + BackG + BackB > kBackgroundLimit) {
    BackR = static_cast<float>(Rand(3, 7) * kBackgroundStep);
    BackG = static_cast<float>(Rand(3, 7) * kBackgroundStep);
    BackB = static_cast<float>(Rand(3, 7) * kBackgroundStep);
  }
  TileSheet = static_cast<float>(Rand(kFirstTileSheet, kLastTileSheet));
  TileVariant = static_cast<float>(Rand(0, kLastTileVariant));

  // Every layout of the table passes the decoder (the stage-set test holds it); were one to
  // fail, stage 0 is played rather than a board no one could finish.
  if (!DecodeLayout(layout)) DecodeLayout(kStageTable[0].Layout);

  PlayerX = std::floor(BoardW / 2);
  PlayerY = std::floor(BoardH / 2);
  PlayerOffX = PlayerOffY = 0;
  PlayerFacing = 1;
  PlayerStep = 0;
  // A stage from a level file keeps the look drawn above and brings its own board.
  if (FileStageActive != 0) LoadFileStage();
  PlayHistory.Reset(LivePosition());
  RedoWanted = 0;
}
