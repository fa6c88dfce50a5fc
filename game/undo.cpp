// Undo: each undo takes back one push and gives it back to the allowance, restoring the position
// the push was made from (kept in the history, rules/history.h); with nothing left to undo, undo
// restarts the stage, as a long hold of undo does at any depth.
#include "MyGame.h"

void MyGame::Backtrack() {
  // A solved stage is celebrating and about to advance; undoing its last push now would leave it
  // unsolved with the celebration still running and every input off.
  if (SolvedTimer > 0) return;
  const Rules::Position* before = PlayHistory.Undo();
  if (!before) {
    RestartStage();
    return;
  }
  PlaySFX(kSfxUndo);
  // Also ends an unfinished step, which would carry the restored player one cell further.
  ShowPosition(*before);
  Debuglog("Undo");
}

// Back to the position the stage started from, with nothing to undo or redo.
void MyGame::RestartStage() {
  const Rules::Position start = PlayHistory.Start();
  PlayHistory.Reset(start);
  ShowPosition(start);
  PlayerFacing = 1;
  PlayerStep = 0;
  PlaySFX(kSfxRestart);
  RedoWanted = 0;
  ForgetPlayInput();
  Debuglog("Restart");
}
