// The one turn of play, its start and the replay of written steps. Whether a step pushes, walks,
// falls or solves is decided here and nowhere else.
#include "position.h"

#include "moves.h"

namespace Rules {

Position StartPosition(const Stage& stage, int allowance) {
  Position start;
  start.Board = stage;
  start.Allowance = allowance;
  // Solved is set before Fallen, so a stage that starts solved with the player on a hole counts as
  // Solved, not Fallen.
  start.Solved = Solved(stage);
  start.Fallen = Falls(stage, stage.Player, start.Solved);
  return start;
}

bool WouldPush(const Position& position, int dir) {
  return position.Live() && position.PushesLeft() > 0 && CanPush(position.Board, position.Board.Player, dir);
}

// A push takes priority over a walk. With no pushes left, a block beside the player makes the step
// Blocked, because CanStep refuses a cell holding a block.
bool WouldWalk(const Position& position, int dir) {
  return position.Live() && !WouldPush(position, dir) && CanStep(position.Board, position.Board.Player, dir);
}

Turn Play(const Position& position, int dir) {
  Turn turn;
  turn.After = position;
  turn.Dir = dir;
  turn.Pushed = WouldPush(position, dir);
  // Neither push nor walk: the turn is Blocked and After equals the given position.
  if (!turn.Pushed && !WouldWalk(position, dir)) return turn;
  Stage& board = turn.After.Board;
  if (turn.Pushed) {
    const std::vector<int> moved = MoveBlocks(board, board.Blocks, dir);
    for (size_t i = 0; i < moved.size(); ++i) {
      // Compared before Blocks is replaced, so only blocks whose cell changed are listed, in the
      // stage's block order.
      if (moved[i] != board.Blocks[i]) turn.Moved.push_back({board.Blocks[i], moved[i]});
    }
    board.Blocks = moved;
    turn.After.Pushes += 1;
  }
  board.Player += kDirStep[dir];
  // Only a push can solve, since a walk moves no block.
  turn.After.Solved = turn.Pushed && Solved(board);
  // The fall check follows the solved check, so a solving push onto a hole is forgiven.
  turn.After.Fallen = Falls(board, board.Player, turn.After.Solved);
  turn.What = turn.After.Solved   ? Outcome::Solved
              : turn.After.Fallen ? Outcome::Fell
              : turn.Pushed       ? Outcome::Pushed
                                  : Outcome::Walked;
  return turn;
}

int StepDir(char letter) {
  for (int d = 0; d < 4; ++d) {
    if (kStepLetters[d] == letter) return d;
  }
  return -1;
}

ReplayEnd Replay(const Position& start, const std::string& steps) {
  ReplayEnd end{start, 0};
  for (const char letter : steps) {
    const int dir = StepDir(letter);
    // Played counts only the steps actually made; End keeps the last position reached.
    if (dir < 0 || !end.End.Live()) break;
    Turn turn = Play(end.End, dir);
    if (turn.What == Outcome::Blocked) break;
    end.End = std::move(turn.After);
    end.Played += 1;
  }
  return end;
}

}  // namespace Rules
