// The hint and "show me": the search worker's best solution from the position in play, shown as
// an arrow on the block to push and a trail of the walk there, or from a dead position as how
// many undos lead back to a way out. Held, the hint key plays the rest of the solution step by
// step through the player's own inputs, so every push it makes is undone like the player's; a
// fresh press of any key or button stops it.
#include <cstdio>

#include "MyGame.h"
#include "solution_steps.h"

namespace {

constexpr float kHeld = MyGame::kInputHeld;
// Holding the hint this long (in 60 Hz frames) starts playing the solution.
constexpr float kShowMeAfter = 40;
constexpr int kVirtualKeys = 16;
constexpr const char* kDirNames[4] = {"up", "right", "down", "left"};

// The trail and the arrow: a warm yellow that stands out on every tile sheet, outlined in dark.
constexpr float kHintR = 255, kHintG = 230, kHintB = 60;
constexpr float kOutline = 20;
constexpr float kTrailDot = 0.12f;   // of a cell
constexpr float kArrowSize = 0.34f;  // of a cell
constexpr float kOutlineGrow = 1.35f;
// The arrow stands on the block's top face, a little above the cell's centre.
constexpr float kArrowLift = 0.15f;  // of a cell

int KeysDown(MyGame& game) {
  int down = 0;
  for (int k = 0; k < kVirtualKeys; ++k)
    if (game.Joy(k) > kHeld) down |= 1 << k;
  return down;
}

}  // namespace

// ===== Actions =====

void MyGame::StopPlayback() {
  PlaybackSteps.clear();
  PlaybackAt = 0;
}

void MyGame::StartPlayback() {
  if (!SolverAnswered() || SolverAnswer.Now != SearchWorker::Verdict::Solvable || !PlayerAtRest()) return;
  PlaybackSteps = Rules::SolutionSteps(LiveStage(), SolverAnswer.Pushes);
  PlaybackAt = 0;
  StageHelped = 1;
}

void MyGame::HintStep() {
  const int keysDown = KeysDown(*this);
  const int pressed = keysDown & ~PlaybackKeysDown;
  PlaybackKeysDown = keysDown;
  // Any fresh press stops playback, the hint key's too; the key that stopped it then acts as usual.
  if (PlaybackOn() && (pressed != 0 || AnyPointerDown > 0)) {
    StopPlayback();
    HintHeld = -1;
    KeyLatch[kHintLatch] = 1;
    return;
  }

  if (Joy(kHintKey) <= kHeld) {
    KeyLatch[kHintLatch] = 0;
    HintHeld = -1;
  } else if (KeyLatch[kHintLatch] == 0) {
    KeyLatch[kHintLatch] = 1;
    HintHeld = 0;
    HintShown = 1;
    StageHelped = 1;
  } else if (HintHeld >= 0) {
    HintHeld += FrameScale;
    if (HintHeld >= kShowMeAfter && !PlaybackOn()) StartPlayback();
  }
  if (HintShown != 0 && HintLogged == 0 && SolverAnswered()) LogHint();

  // One step of the solution each time the player is at rest, fed as if its key were pressed.
  if (!PlaybackOn() || !PlayerAtRest() || SolvedTimer > 0 || BufferedAction != kNoAction) return;
  const int dir = Rules::StepDir(PlaybackSteps[PlaybackAt]);
  // The solution was found for the position playback started from; a step it no longer allows
  // means play has left that line, and playback ends rather than guess.
  if (dir < 0 || Rules::Play(LivePosition(), dir).What == Rules::Outcome::Blocked) {
    StopPlayback();
    return;
  }
  PlaybackAt += 1;
  BufferedAction = dir;
}

// ===== Queries =====

string MyGame::HintLine() {
  if (HintShown == 0) return "";
  if (!SolverAnswered()) return "Thinking...";
  switch (SolverAnswer.Now) {
    case SearchWorker::Verdict::Solvable: {
      const size_t left = SolverAnswer.Pushes.size();
      if (left == 0) return "";
      return fstr("Hint: push %s - %i to go", kDirNames[SolverAnswer.Pushes[0].Dir], int(left));
    }
    case SearchWorker::Verdict::Stuck:
      if (SolverAnswer.UndosBack == 0) return "No way out - counting undos...";
      if (UndoDepth() == 0) return "No way out - " + UndoKeyName() + " to restart";
      return fstr("No way out - undo %i %s", SolverAnswer.UndosBack, SolverAnswer.UndosBack == 1 ? "push" : "pushes");
    default:
      return "No hint found";
  }
}

// One line a hint, for the log: the steps from the player's cell that walk to the push and make
// it and the pushes left to the end, or the undos that lead back to a way out.
void MyGame::LogHint() {
  if (SolverAnswer.Now == SearchWorker::Verdict::Stuck && SolverAnswer.UndosBack == 0) return;
  // A solved stage has nothing left to hint.
  if (SolverAnswer.Now == SearchWorker::Verdict::Solvable && SolverAnswer.Pushes.empty()) return;
  HintLogged = 1;
  const Rules::Stage stage = LiveStage();
  if (SolverAnswer.Now == SearchWorker::Verdict::Solvable && !SolverAnswer.Pushes.empty()) {
    const string steps = Rules::SolutionSteps(stage, {SolverAnswer.Pushes[0]});
    printf("Hint: stage %i from %i %i steps %s pushes %i\n", StageIndex, Rules::CellX(stage.Player),
           Rules::CellY(stage.Player), steps.c_str(), int(SolverAnswer.Pushes.size()));
  } else if (SolverAnswer.Now == SearchWorker::Verdict::Stuck) {
    printf("Hint: stage %i undo %i\n", StageIndex, SolverAnswer.UndosBack);
  } else {
    printf("Hint: stage %i none\n", StageIndex);
  }
  fflush(stdout);
}

bool MyGame::HintArrow(int& block, int& dir) {
  if (HintShown == 0 || PlaybackOn() || !SolverAnswered() || SolverAnswer.Now != SearchWorker::Verdict::Solvable ||
      SolverAnswer.Pushes.empty()) {
    return false;
  }
  // The next push is the first of the solution from here.
  const Rules::PushStep& push = SolverAnswer.Pushes.front();
  dir = push.Dir;
  block = Rules::CellAt(push.X, push.Y) + Rules::kDirStep[dir];
  return true;
}

// ===== Drawing =====

void MyGame::DrawHint(const BoardLayout& layout) {
  int block = 0, dir = 0;
  if (!HintArrow(block, dir)) return;
  const Rules::Stage stage = LiveStage();
  const int pushFrom = block - Rules::kDirStep[dir];
  std::vector<int> walk;
  Rules::WalkPath(stage, stage.Player, pushFrom, walk);
  const float c = layout.Cell;
  const auto centreX = [&](float x) { return x * c + layout.X0; };
  const auto centreY = [&](float y) { return layout.Y0 + c * 0.75f * y; };

  ResetDraw();
  // The trail: a dot on each cell of the walk, ending on the cell the push starts from.
  int x = Rules::CellX(stage.Player), y = Rules::CellY(stage.Player);
  for (const int dir : walk) {
    x += Rules::kDirX[dir];
    y += Rules::kDirY[dir];
    SetCol(kOutline, kOutline, kOutline);
    Circle(centreX(x), centreY(y), c * kTrailDot * kOutlineGrow);
    SetCol(kHintR, kHintG, kHintB);
    Circle(centreX(x), centreY(y), c * kTrailDot);
  }
  // The arrow on the block, pointing the way it is to be pushed.
  const float ax = centreX(float(Rules::CellX(block)));
  const float ay = centreY(float(Rules::CellY(block))) - c * kArrowLift;
  SetRot(90.0f * dir);
  SetCol(kOutline, kOutline, kOutline);
  Tri(ax, ay, c * kArrowSize * kOutlineGrow, c * kArrowSize * kOutlineGrow);
  SetCol(kHintR, kHintG, kHintB);
  Tri(ax, ay, c * kArrowSize, c * kArrowSize);
  ResetDraw();
}
