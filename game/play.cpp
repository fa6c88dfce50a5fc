// One frame of play: the player's step, walks and pushes from the directions pressed or held,
// falling into a hole, undo and skip, the solved celebration and the advance through a level's
// four stages. The player's cell changes only when a step completes, and input acts only on a
// player at rest: a press made mid-step is kept and acted on when the step ends, so every tap
// makes exactly one step however long or short the frames are. Everything is decided first and
// drawn last (play_draw.cpp), so a frame shows its own outcome.
#include <cmath>
#include <cstring>

#include "MyGame.h"

namespace {

// Directions in facing order (Rules::kDirX, kDirY); virtual keys 0..3 are the same.
using Rules::kDirX;
using Rules::kDirY;
// As the log names them.
constexpr const char* kDirName[4] = {"up", "right", "down", "left"};
constexpr float kHeld = MyGame::kInputHeld;
// A direction held this long (in 60 Hz frames) walks on from cell to cell; a tap, however the
// frames fall, is released sooner and so gives one step. A step takes 13 to 14 frames, so a held
// key walks on without a pause.
constexpr float kWalkOnAfter = 12;
// Holding undo this long restarts the stage.
constexpr float kRestartHold = 30;

// Blocks settle a little faster than the player steps.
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
  PlayHistory.Reset(Rules::Position{});
  RedoWanted = 0;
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
  StageHelped = 0;
  StopPlayback();
  ForgetPlayInput();
  // An undo held on from the menus is no hold of this stage's.
  UndoHeld = -1;
  UndoHoldRestarted = 1;
}

void MyGame::ForgetPlayInput() { BufferedAction = kNoAction; }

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
  const Rules::Position now = LivePosition();
  for (int d = 0; d < 4; ++d) {
    moves.Walk[d] = Rules::WouldWalk(now, d);
    moves.Push[d] = Rules::WouldPush(now, d);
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
  return LessonRoom < 0 && LevelProgress() > StageInLevel && StageInLevel < kStagesPerLevel - 1;
}

// The offers are clickable only while the display shows them.
bool MyGame::OfferClicked(float x) {
  if (F2Toggle != 0 || AnyPointerDown < 1) return false;
  return MouseIn_Centered(x, OfferY(), 128, 32) != 0;
}

// ===== Actions =====

Rules::Outcome MyGame::TakeTurn(int dir, bool redo) {
  const Rules::Position before = LivePosition();
  const Rules::Turn turn = Rules::Play(before, dir);
  if (turn.What == Rules::Outcome::Blocked) return turn.What;
  const float step = StepLength();
  PlayerFacing = float(dir);
  PlayerOffX = step * kDirX[dir];
  PlayerOffY = step * kDirY[dir];
  PlayerPushing = turn.Pushed ? 1 : 0;
  if (turn.Pushed) {
    if (!redo) PlayHistory.Pushed(before, dir);
    ShowPush(turn);
  }
  // The log tells whoever drives the game from outside that a press became a step.
  Debuglog(fstr("%s %s", turn.Pushed ? "Push" : "Walk", kDirName[dir]));
  return turn.What;
}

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

// A press is kept until the player is at rest (only the latest of several); undo and skip keep
// their latches, so a key held over a screen change acts only once released and pressed again.
void MyGame::ReadPlayInput(bool undoClicked, bool skipClicked) {
  for (int d = 0; d < 4; ++d) {
    if (Joy(d) <= kHeld) {
      DirectionHeld[d] = -1;
    } else if (DirectionHeld[d] < 0) {
      DirectionHeld[d] = 0;
      BufferedAction = d;
    } else {
      DirectionHeld[d] += FrameScale;
    }
  }

  const bool undoDown = Joy(kUndoKey) > kHeld || undoClicked;
  if (Joy(kUndoKey) < kHeld && !undoClicked) KeyLatch[kUndoLatch] = 0;
  if (!undoDown) UndoHeld = -1;
  if (undoDown && UndoHeld >= 0) UndoHeld += FrameScale;
  if (undoDown && KeyLatch[kUndoLatch] == 0) {
    KeyLatch[kUndoLatch] = 1;
    BufferedAction = kUndoAction;
    UndoHeld = 0;
    UndoHoldRestarted = 0;
  }

  const bool skipDown = Joy(kSkipKeyA) != 0 || Joy(kSkipKeyB) != 0 || skipClicked;
  if (!skipDown) KeyLatch[kSkipLatch] = 0;
  if (skipDown && SkipAllowed() && KeyLatch[kSkipLatch] == 0) {
    KeyLatch[kSkipLatch] = 1;
    BufferedAction = kSkipAction;
  }
}

void MyGame::WantedDirections(bool wanted[4]) const {
  for (int d = 0; d < 4; ++d) {
    // Keys pressed together in this frame all count, and the usual order picks among them.
    const bool pressedNow = DirectionHeld[d] == 0;
    const bool walkingOn = BufferedAction == kNoAction && DirectionHeld[d] >= kWalkOnAfter;
    wanted[d] = BufferedAction == d || pressedNow || walkingOn;
  }
}

// Pushes are tried before walks, and within each up, right, down, left: the first that fires
// starts a step. A push the allowance does not permit falls through to the walks, which the
// block's cell stops.
void MyGame::TakeDirectionInput(const PlayerMoves& moves) {
  bool wanted[4];
  WantedDirections(wanted);
  if (!PlayerAtRest()) return;
  // A kept press is spent on this try, whether or not the way is open.
  if (HasBufferedDirection()) ForgetPlayInput();
  for (const bool push : {true, false}) {
    for (int d = 0; d < 4; ++d) {
      if (wanted[d] && PlayerAtRest() && (push ? moves.Push[d] : moves.Walk[d])) TakeTurn(d);
    }
  }
}

// Undo and skip pressed mid-step wait for the step to end: an undo then restores a player at
// rest, and a skip never cuts a step short.
bool MyGame::BufferedUndoOrSkip() {
  if (!PlayerAtRest()) return false;
  if (BufferedAction == kUndoAction) {
    ForgetPlayInput();
    // With nothing to undo, the undo itself restarts the stage; its hold must not do it again.
    if (UndoDepth() == 0) UndoHoldRestarted = 1;
    Backtrack();
    return true;
  }
  if (BufferedAction != kSkipAction) return false;
  ForgetPlayInput();
  if (!SkipAllowed()) return true;
  StopMusic();
  NextStage();
  return true;
}

// A hold of undo that began on the last stage does not restart this one.
void MyGame::NextStage() {
  StageInLevel += 1;
  GetLev((CurrentLevel - 1) * kStagesPerLevel + StageInLevel, 1);
  StageHelped = 0;
  StopPlayback();
  ForgetPlayInput();
  SolvedTimer = 0;
  UndoHoldRestarted = 1;
  Debuglog(fstr("Stage %i of level %i", StageInLevel + 1, CurrentLevel));
}

// Half a second of undo restarts the stage at once; a tap stays a single undo.
void MyGame::QuickRestart() {
  if (UndoHeld < kRestartHold || UndoHoldRestarted != 0 || SolvedTimer > 0) return;
  UndoHoldRestarted = 1;
  RestartStage();
}

// Counted on the board as it stands after this frame's undo and skip, so a stage that stopped
// being solved in this frame never starts a celebration it cannot finish.
void MyGame::StageSolvedStep() {
  if (!LivePosition().Solved) return;
  if (SolvedTimer == 0) {
    PlaySFX(kSfxSolved);
    StopMusic();
    // The stage counts, and is saved, the moment it is solved: the game may be closed during
    // the celebration. Lesson rooms are no stages and leave no trace.
    const bool last = StageInLevel == kStagesPerLevel - 1;
    const int reached = last ? kLevelComplete : StageInLevel + 1;
    if (LessonRoom < 0) {
      if (LevelProgress() < reached) SetLevelProgress(reached);
      // A file stage's record is the play records' (FileStageStep), never a built-in stage's.
      if (FileStageActive == 0) RecordSolve(StageIndex, PushBudget - PushesLeft, StageHelped);
      SaveProgress();
      Debuglog(fstr("Stage %i of level %i solved", StageInLevel + 1, CurrentLevel));
    }
  }
  // One per update, not scaled: the celebration is counted in frames.
  SolvedTimer += 1;
  if (SolvedTimer <= kCelebrationFrames) return;
  if (LessonRoom >= 0) {
    NextLessonRoom();
    return;
  }
  if (StageInLevel == kStagesPerLevel - 1) {
    // Repeated until the banner takes over; EndGame ignores repeats.
    EndGame(3);
    return;
  }
  NextStage();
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
  // Read after this frame's undo or skip, which may have lifted the player out of the hole.
  if (PlayerDead != 0) PlayerFrame = kFallenFrame;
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
  const float step = StepLength();

  AdvancePlayerStep(step);
  ReadPlayInput(OfferClicked(UndoOfferX()) && UndoDepth() > 0, OfferClicked(SkipOfferX()) && SkipAllowed());
  MousePlay(layout);
  // Directions pressed together with an undo or skip are dropped: the buffer keeps one action.
  const bool undoneOrSkipped = BufferedUndoOrSkip();
  QuickRestart();
  RedoStep();
  HintStep();
  const PlayerMoves moves = MovesFromHere();
  // The fall shows once the step onto the hole has ended.
  const int dead = LivePosition().Fallen && PlayerAtRest() ? 1 : 0;
  if (dead && PlayerDead == 0) PlaySFX(kSfxFell);
  PlayerDead = dead;
  // A fallen or celebrating player takes no steps, now or later.
  if (SolvedTimer == 0 && PlayerDead == 0 && !undoneOrSkipped) {
    TakeDirectionInput(moves);
    FinishInstantMove();
  } else if (HasBufferedDirection()) {
    ForgetPlayInput();
  }
  StageSolvedStep();
  FileStageStep();
  StuckCheckStep();
  AnimatePlayer(layout);

  DrawBoard(layout);
  DrawBeams(layout);
  DrawMouseRoute(layout);
  DrawHint(layout);
  DrawPlayDisplay();
  DrawLessonCaption();
  DrawStageRecord();
  SettleBlocks(step);
}
