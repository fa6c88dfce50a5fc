// Redo: the pushes undone since the last new push, kept as a stack beside the undo snapshots, so
// each redo makes the latest undone push again, as the player's own push (undoable like any
// other). A new push or a restart clears the stack; a held redo key redoes to the end at walking
// pace, one push each time the player comes to rest.
#include "MyGame.h"

namespace {
constexpr float kHeld = MyGame::kInputHeld;
// A redo held this long (in 60 Hz frames) goes on redoing, one push a step.
constexpr float kRedoOnAfter = 20;
}  // namespace

void MyGame::Redo() {
  if (RedoCount > 0) RedoWanted = 1;
}

bool MyGame::RedoNow() {
  if (RedoCount == 0 || !PlayerAtRest() || PlayerDead != 0 || SolvedTimer > 0 || PushesLeft < 1) return false;
  const Rules::PushStep push = RedoStack[RedoCount - 1];
  // The stack only ever holds pushes from positions undo led back to; should play have left
  // them some other way, redoing would push blocks that are no longer where they were.
  if (!Rules::CanPush(LiveStage(), Rules::CellAt(push.X, push.Y), push.Dir)) {
    ForgetRedo();
    return false;
  }
  RedoCount -= 1;
  // Walking is free, so the player goes straight to where the push started, as undo brings the
  // player back there.
  PlayerX = float(push.X);
  PlayerY = float(push.Y);
  StartPush(push.Dir);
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
