// The stage table's decoder: looks a stage up, expands its run-length-coded layout and loads it
// into the board with its look and music. Layouts are read column by column, 20 cells a column;
// a layout that expands to too few cells is never read past its end (the rest is wall).
#include <cmath>

#include "MyGame.h"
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

// The solver reads the same run-length code, so both share one expander.
string MyGame::ExpandLayout(const string& layout) { return StageSolver::ExpandLayout(layout); }

void MyGame::DecodeLayout(const string& cells) {
  for (int x = 0; x < kStageBoardW; ++x) {
    for (int y = 0; y < kStageBoardH; ++y) {
      float* cell = &Board[(y * kBoardStride + x) * kCellFloats];
      for (int f = 0; f < kCellFloats; ++f) cell[f] = 0;
      const size_t at = static_cast<size_t>(x * kStageBoardH + y);
      const int v = at < cells.size() ? cells[at] - '0' : kKindWall;
      if (v >= kKindBlock) {
        cell[kCellKind] = kKindBlock;
        cell[kCellFloor] = static_cast<float>(v - kKindBlock);
      } else if (v == kKindWall || v == 3) {
        cell[kCellKind] = static_cast<float>(v);
      } else if (v >= 0) {
        cell[kCellFloor] = static_cast<float>(v);
      } else {
        // A character below '0' is no cell at all; it reads as wall like a missing cell.
        cell[kCellKind] = kKindWall;
      }
    }
  }
}

string MyGame::GetLevDat(int stage) {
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
  PushBudget = 0;
  UndoDepth = 0;
  PushesLeft = 0;
  const string layout = GetLevDat(stage);
  PushesLeft = PushBudget;
  BoardW = kStageBoardW;
  BoardH = kStageBoardH;
  CellFloats = kCellFloats;
  const string cells = ExpandLayout(layout);

  BackR = kBackgroundForceDraw;
  while (BackR + BackG + BackB > kBackgroundLimit) {
    BackR = static_cast<float>(Rand(3, 7) * kBackgroundStep);
    BackG = static_cast<float>(Rand(3, 7) * kBackgroundStep);
    BackB = static_cast<float>(Rand(3, 7) * kBackgroundStep);
  }
  TileSheet = static_cast<float>(Rand(kFirstTileSheet, kLastTileSheet));
  TileVariant = static_cast<float>(Rand(0, kLastTileVariant));

  DecodeLayout(cells);

  PlayerX = std::floor(BoardW / 2);
  PlayerY = std::floor(BoardH / 2);
  PlayerOffX = PlayerOffY = 0;
  PlayerFacing = 1;
  PlayerStep = 0;
  // A stage from a level file keeps the look drawn above and brings its own board.
  if (FileStageActive != 0) LoadFileStage(withMusic);
}
