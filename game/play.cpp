// One frame of play: the player's step, walks and pushes from the held directions, falling into a
// hole, undo and skip, the solved celebration and the advance through a level's four stages. The
// player's cell changes only when a step completes; input acts only on a player at rest.
// Everything is decided first and drawn last (play_draw.cpp), so a frame shows its own outcome.
#include <cmath>
#include <cstring>

#include "MyGame.h"

namespace {

// Directions in facing order: 0 up, 1 right, 2 down, 3 left; virtual keys 0..3 are the same.
constexpr int kDirX[4] = {0, 1, 0, -1};
constexpr int kDirY[4] = {-1, 0, 1, 0};
constexpr int kUndoKey = 10, kSkipKeyA = 11, kSkipKeyB = 12;
constexpr float kHeld = 0.4f;

// A step covers one cell in about 13 frames at any update rate; blocks settle a little faster.
constexpr float kStepCells = 0.075f;
constexpr float kBlockSettle = 1.2f;

constexpr float kWalkPhaseStep = 0.1f;
constexpr float kWalkPhaseWrap = 3;
constexpr int kFramesPerFacing = 6;
constexpr int kPushFrames = 3;
constexpr int kFallenFrame = 24;
constexpr int kCelebrationFrame = 25;
constexpr float kCelebrationTicksPerFrame = 7;
constexpr float kCelebrationFrameCount = 4;
constexpr float kHopHeight = 12;
constexpr float kHopDegreesPerFrame = 37;

}  // namespace

// ===== State =====

void MyGame::ClearPlay() {
  std::memset(Board, 0, sizeof Board);
  UndoDepth = 0;
  PushesLeft = 0;
  PlayerX = std::floor(BoardW / 2);
  PlayerY = std::floor(BoardH / 2);
  PlayerOffX = PlayerOffY = 0;
  PlayerFacing = 1;
  PlayerStep = 0;
  PlayerPushing = 0;
  PlayerDead = 0;
  PlayerFrame = 0;
  SolvedTimer = 0;
  StageInLevel = 0;
}

// ===== Queries =====

MyGame::BoardLayout MyGame::PlayLayout() const {
  float cell = ScreenW / BoardW;
  const float byHeight = ScreenH / (BoardH * 0.75f);
  if (byHeight < cell) cell = byHeight;
  // Centred across, standing on the bottom edge.
  return {cell, ScreenW / 2 - cell * (BoardW - 1) * 0.5f, cell * 0.25f + (ScreenH - cell * 0.75f * BoardH)};
}

MyGame::PlayerMoves MyGame::MovesFromHere() {
  PlayerMoves moves{};
  const int px = int(PlayerX), py = int(PlayerY);
  for (int d = 0; d < 4; ++d) {
    const int x = px + kDirX[d], y = py + kDirY[d];
    // Outside the board reads as wall, so the edge needs no test of its own.
    moves.Walk[d] = !isSolid(x, y);
    moves.Push[d] = isAt(x, y) == kKindBlock && !isSolid(x + kDirX[d], y + kDirY[d]);
  }
  return moves;
}

int MyGame::BlocksOnTargets() {
  int count = 0;
  for (int y = 0; y < BoardH; ++y) {
    for (int x = 0; x < BoardW; ++x) {
      const float* cell = CellAt(x, y);
      if (cell[kCellKind] == kKindBlock && cell[kCellFloor] == kFloorTarget) count += 1;
    }
  }
  return count;
}

int MyGame::LevelProgress() {
  if (CurrentLevel < 0 || CurrentLevel >= kLevelRecordCount) return 0;
  return Record(CurrentLevel).Progress;
}

void MyGame::SetLevelProgress(int progress) {
  if (CurrentLevel < 0 || CurrentLevel >= kLevelRecordCount) return;
  Record(CurrentLevel).Progress = progress;
}

// Skip leads only to a stage of this level reached before, and never past the last one.
bool MyGame::SkipAllowed() {
  return LevelProgress() > StageInLevel && StageInLevel < kStagesPerLevel - 1;
}

// The offers are clickable only while the display shows them.
bool MyGame::OfferClicked(float x) {
  if (F2Toggle != 0 || AnyPointerDown < 1) return false;
  return MouseIn_Centered(x, OfferY(), 128, 32) != 0;
}

// ===== Actions =====

void MyGame::AdvancePlayerStep(float step) {
  if (PlayerOffX < 0) {
    PlayerOffX -= step;
    if (PlayerOffX <= -1) {
      PlayerOffX = 0;
      PlayerX -= 1;
    }
  } else if (PlayerOffX > 0) {
    PlayerOffX += step;
    if (PlayerOffX >= 1) {
      PlayerOffX = 0;
      PlayerX += 1;
    }
  }
  if (PlayerOffY < 0) {
    PlayerOffY -= step;
    if (PlayerOffY <= -1) {
      PlayerOffY = 0;
      PlayerY -= 1;
    }
  } else if (PlayerOffY > 0) {
    PlayerOffY += step;
    if (PlayerOffY >= 1) {
      PlayerOffY = 0;
      PlayerY += 1;
    }
  }
}

// Pushes are tried before walks, and within each up, right, down, left: the first that fires
// starts a step, and every later test then sees a moving player. A push the allowance does not
// permit falls through to the walks, which the block's cell stops.
void MyGame::TakeDirectionInput(const PlayerMoves& moves, float step) {
  for (int d = 0; d < 4; ++d) {
    if (Joy(d) <= kHeld || !PlayerAtRest() || PushesLeft < 1 || !moves.Push[d]) continue;
    PlayerFacing = float(d);
    PlayerOffX = step * kDirX[d];
    PlayerOffY = step * kDirY[d];
    Push(kDirX[d], kDirY[d]);
    PlayerPushing = 1;
  }
  for (int d = 0; d < 4; ++d) {
    if (Joy(d) <= kHeld || !PlayerAtRest() || !moves.Walk[d]) continue;
    PlayerFacing = float(d);
    PlayerOffX = step * kDirX[d];
    PlayerOffY = step * kDirY[d];
    PlayerPushing = 0;
  }
}

void MyGame::UndoInput(bool clicked) {
  const float held = Joy(kUndoKey);
  if (held < kHeld && !clicked) KeyLatch[kUndoLatch] = 0;
  if ((held > kHeld || clicked) && KeyLatch[kUndoLatch] == 0) {
    Backtrack();
    KeyLatch[kUndoLatch] = 1;
  }
}

void MyGame::SkipInput(bool clicked) {
  const bool held = Joy(kSkipKeyA) != 0 || Joy(kSkipKeyB) != 0;
  if (!held && !clicked) KeyLatch[kSkipLatch] = 0;
  if ((held || clicked) && SkipAllowed() && KeyLatch[kSkipLatch] == 0) {
    StageInLevel += 1;
    KeyLatch[kSkipLatch] = 1;
    StopMusic();
    GetLev((CurrentLevel - 1) * kStagesPerLevel + StageInLevel, 1);
    SolvedTimer = 0;
  }
}

// Counted on the board as it stands after this frame's undo and skip, so a stage that stopped
// being solved in this frame never starts a celebration it cannot finish.
void MyGame::StageSolvedStep() {
  if (BlocksOnTargets() != kBlocksPerStage) return;
  if (SolvedTimer == 0) {
    PlaySFX(kSfxSolved);
    StopMusic();
  }
  // One per update, not scaled: the celebration is counted in frames.
  SolvedTimer += 1;
  if (SolvedTimer <= kCelebrationFrames) return;
  if (StageInLevel == kStagesPerLevel - 1) {
    // Repeated until the banner takes over; EndGame ignores repeats.
    EndGame(3);
    SetLevelProgress(kLevelComplete);
    return;
  }
  StageInLevel += 1;
  GetLev((CurrentLevel - 1) * kStagesPerLevel + StageInLevel, 1);
  if (LevelProgress() < StageInLevel) SetLevelProgress(StageInLevel);
  SolvedTimer = 0;
}

void MyGame::AnimatePlayer(const BoardLayout& layout) {
  PlayerStep += kWalkPhaseStep;
  if (PlayerStep >= kWalkPhaseWrap) PlayerStep = 1;
  if (PlayerAtRest()) {
    PlayerStep = 0;
    PlayerPushing = 0;
  }
  PlayerFrame = std::floor(PlayerStep) + kFramesPerFacing * PlayerFacing +
                (PlayerPushing == 1 ? kPushFrames : 0);
  PlayerScreenX = (PlayerOffX + PlayerX) * layout.Cell + layout.X0;
  PlayerScreenY = layout.Y0 + (PlayerOffY + PlayerY) * layout.Cell * 0.75f;
  if (SolvedTimer > 0) {
    PlayerFrame = kCelebrationFrame + Mod(SolvedTimer / kCelebrationTicksPerFrame, kCelebrationFrameCount);
    PlayerScreenY -= std::round(Abs(kHopHeight * Sin(kHopDegreesPerFrame * PlayerFrame)));
  }
  // Read from the board as it now stands: an undo or skip this frame has already lifted the player
  // out of the hole.
  if (isDead(int(PlayerX), int(PlayerY)) && PlayerAtRest()) PlayerFrame = kFallenFrame;
}

void MyGame::SettleBlocks(float step) {
  const float settle = step * kBlockSettle;
  for (int y = 0; y < BoardH; ++y) {
    for (int x = 0; x < BoardW; ++x) {
      float* cell = CellAt(x, y);
      for (const int f : {kCellOffX, kCellOffY}) {
        if (cell[f] > 0) cell[f] = cell[f] > settle ? cell[f] - settle : 0;
        if (cell[f] < 0) cell[f] = cell[f] < -settle ? cell[f] + settle : 0;
      }
    }
  }
}

// ===== The frame =====

void MyGame::DoGame() {
  const BoardLayout layout = PlayLayout();
  const float step = FrameScale * kStepCells;

  AdvancePlayerStep(step);
  const PlayerMoves moves = MovesFromHere();
  const int dead = isDead(int(PlayerX), int(PlayerY));
  if (dead && PlayerDead == 0) PlaySFX(kSfxFell);
  PlayerDead = dead;
  if (SolvedTimer == 0 && PlayerDead == 0) TakeDirectionInput(moves, step);

  UndoInput(OfferClicked(UndoOfferX()) && UndoDepth > 0);
  SkipInput(OfferClicked(SkipOfferX()) && SkipAllowed());
  StageSolvedStep();
  AnimatePlayer(layout);

  DrawBoard(layout);
  DrawBeams(layout);
  DrawPlayDisplay();
  SettleBlocks(step);
}
