// Redo: the pushes undone since the last new push, the history's redo branch (rules/history.h),
// so each redo makes the latest undone push again through the rules, undoable like any other. A
// new push or a restart cuts the branch; a held redo key redoes to the end at walking pace, one
// push each time the player comes to rest.
#include "MyGame.h"

namespace {
constexpr float kHeld = MyGame::kInputHeld;
// A redo held this long (in 60 Hz frames) goes on redoing, one push a step.
constexpr float kRedoOnAfter = 20;
}  // namespace

void MyGame::Redo() {
  if (PlayHistory.RedoDepth() > 0) RedoWanted = 1;
}

bool MyGame::RedoNow() {
  if (!PlayerAtRest() || PlayerDead != 0 || SolvedTimer > 0) return false;
  const Rules::History::Entry* push = PlayHistory.Redo();
  if (!push) return false;
  // Walking is free, so the player goes straight to where the push started, as undo brings the
  // player back there.
  ShowPosition(push->Before);
  TakeTurn(push->Dir, true);
  return true;
}

void MyGame::RedoStep() {
  const bool down = Joy(kRedoKey) > kHeld;
  if (!down) {
    KeyLatch[kRedoLatch] = 0;
    RedoHeld = -1;
  } else if (KeyLatch[kRedoLatch] == 0) {
    KeyLatch[kRedoLatch] = 1;
    RedoHeld = 0;
    Redo();
  } else if (RedoHeld >= 0) {
    RedoHeld += FrameScale;
    if (RedoHeld >= kRedoOnAfter) Redo();
  }
  if (RedoWanted == 0 || !PlayerAtRest()) return;
  RedoWanted = 0;
  RedoNow();
}
