// The undo history: a stack of board snapshots, one per push, so each undo takes back one push
// and gives it back to the allowance; with nothing left to undo, undo restarts the stage, as a
// long hold of undo does at any depth.
#include <cstring>

#include "MyGame.h"

void MyGame::Snapshot() {
  UndoDepth += 1;
  if (UndoDepth >= kUndoSlots) return;
  std::memcpy(UndoBoard[UndoDepth], Board, sizeof(Board));
  UndoPlayerX[UndoDepth] = PlayerX;
  UndoPlayerY[UndoDepth] = PlayerY;
}

void MyGame::Backtrack() {
  // A solved stage is celebrating and about to advance; undoing its last push now would leave it
  // unsolved with the celebration still running and every input off.
  if (SolvedTimer > 0) return;
  if (UndoDepth == 0) {
    RestartStage();
    return;
  }
  PushesLeft += 1;
  PlaySFX(kSfxUndo);
  if (UndoDepth < kUndoSlots && RedoCount < kUndoSlots) RedoStack[RedoCount++] = PushMade[UndoDepth];
  if (UndoDepth < kUndoSlots) {
    std::memcpy(Board, UndoBoard[UndoDepth], sizeof(Board));
    PlayerX = UndoPlayerX[UndoDepth];
    PlayerY = UndoPlayerY[UndoDepth];
  }
  UndoDepth -= 1;
  Debuglog("Undo");
  // An unfinished step would carry the restored player one cell further, maybe into a block.
  PlayerOffX = PlayerOffY = 0;
}

void MyGame::RestartStage() {
  GetLev(StageIndex, 0);
  PlaySFX(kSfxRestart);
  ForgetRedo();
  ForgetPlayInput();
  Debuglog("Restart");
}
