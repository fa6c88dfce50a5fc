// How fast the player steps and blocks slide: normal, fast (twice as quick) or instant, where a
// step or push is taken whole in the update that starts it. Only the drawing changes: the push
// rule, the order of the input tests and every sound stay the same at every speed.
#include "MyGame.h"
#include "PlayPace.h"

namespace {

constexpr float kFastFactor = 2;
constexpr float kWholeCell = 1;

}  // namespace

float MyGame::StepLength() const {
  if (MoveSpeed == kSpeedInstant) return kWholeCell;
  return FrameScale * PlayPace::kStepCells * (MoveSpeed == kSpeedFast ? kFastFactor : 1);
}

void MyGame::FinishInstantMove() {
  if (!InstantMoves()) return;
  // A step started at a whole cell's offset ends on the next advance, in this same update.
  if (!PlayerAtRest()) AdvancePlayerStep(kWholeCell);
  SettleBlocks(kWholeCell);
}

const char* MyGame::SpeedName(int speed) {
  switch (speed) {
    case kSpeedFast: return "Fast";
    case kSpeedInstant: return "Instant";
    default: return "Normal";
  }
}
