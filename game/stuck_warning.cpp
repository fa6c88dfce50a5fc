// The warnings that tell a player the stage is lost from here: fallen into a hole, out of pushes,
// or, by the solver, no way to solve it with the pushes left. Whenever a push, undo, restart, new
// stage or fall changes the position, a copy of it goes to the search worker (search_worker.cpp),
// so the full search never costs a frame; until the worker has answered, nothing is said.
#include "MyGame.h"

bool MyGame::CheckedPosition::operator==(const CheckedPosition& o) const {
  if (Stage != o.Stage || Pushes != o.Pushes || Fallen != o.Fallen) return false;
  for (int i = 0; i < kBlocksPerStage; ++i)
    if (Blocks[i] != o.Blocks[i]) return false;
  return true;
}

Rules::Stage MyGame::LiveStage() {
  Rules::Stage stage;
  stage.Wall.fill(1);
  for (int y = 0; y < Rules::kBoardH; ++y) {
    for (int x = 0; x < Rules::kBoardW; ++x) {
      const int at = Rules::CellAt(x, y);
      stage.Wall[at] = isAt(x, y) == kKindWall;
      stage.Hole[at] = isDead(x, y);
      stage.Target[at] = CellAt(x, y) && CellAt(x, y)[kCellFloor] == kFloorTarget;
      if (isAt(x, y) == kKindBlock) stage.Blocks.push_back(at);
      if (stage.Target[at]) stage.Targets.push_back(at);
    }
  }
  // Mid-step, the player already belongs to the cell the step ends on.
  const int x = int(PlayerX) + (PlayerOffX > 0) - (PlayerOffX < 0);
  const int y = int(PlayerY) + (PlayerOffY > 0) - (PlayerOffY < 0);
  stage.Player = Rules::CellAt(x, y);
  return stage;
}

Rules::Position MyGame::LivePosition() {
  Rules::Position position = Rules::StartPosition(LiveStage(), PushBudget);
  position.Pushes = PushBudget - PushesLeft;
  return position;
}

MyGame::CheckedPosition MyGame::PositionInPlay() {
  CheckedPosition position{StageIndex, PushesLeft, PlayerDead, {}};
  int found = 0;
  for (int y = 0; y < BoardH; ++y)
    for (int x = 0; x < BoardW; ++x)
      if (isAt(x, y) == kKindBlock && found < kBlocksPerStage) position.Blocks[found++] = y * kBoardStride + x;
  return position;
}

// The position in play, then the one each undo leads back to. With nothing to undo, undo
// restarts the stage.
std::vector<SearchWorker::Position> MyGame::PositionsBack() {
  std::vector<SearchWorker::Position> positions{LivePosition()};
  for (int back = 1; back <= UndoDepth(); ++back) positions.push_back(PlayHistory.Back(back));
  if (UndoDepth() == 0) positions.push_back(PlayHistory.Start());
  return positions;
}

bool MyGame::SolverAnswered() const {
  return SolverAnswer.Job == SolverJob && SolverAnswer.Now != SearchWorker::Verdict::Searching;
}

void MyGame::StuckCheckStep() {
  const CheckedPosition now = PositionInPlay();
  if (!(now == StuckCheckedFor)) {
    StuckCheckedFor = now;
    SolverJob = Solver.Post(PositionsBack());
    HintShown = 0;
    HintLogged = 0;
  }
  SearchWorker::Answer answer;
  // An answer to a position already left behind says nothing about this one.
  if (Solver.Poll(answer) && answer.Job == SolverJob) SolverAnswer = answer;
}

// Without a key or a pad button for undo, the on-screen "Undo" offer, which a click always reaches.
string MyGame::UndoKeyName() { return BoundKeyName(kUndoKey, "Undo"); }

string MyGame::StuckWarning() {
  // Shown while walking too: the position, and so the verdict, only changes with a push or undo.
  if (SolvedTimer > 0) return "";
  if (PlayerDead != 0) return UndoKeyName() + " to climb out";
  if (PushesLeft < 1) return "Out of pushes - " + UndoKeyName() + " to undo";
  if (SolverAnswered() && SolverAnswer.Now == SearchWorker::Verdict::Stuck) return "No way out from here - " + UndoKeyName() + " to undo";
  return "";
}
