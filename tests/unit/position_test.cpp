// The one turn of play and the one history: a table of turns on small hand-drawn rooms with the
// outcome each must give, and undo and redo with the redo branch cut by a new push. Rooms are
// written in the text format and go through the same reading as a level file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history.h"
#include "position.h"
#include "text_levels.h"

namespace {

using Rules::Outcome;

Rules::Position Room(const std::string& rows, int allowance = Rules::kNoAllowance) {
  const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(rows);
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_TRUE(levels[0].Playable) << levels[0].Why;
  return Rules::StartPosition(levels[0].Board, allowance);
}

// Every block in line with room moves: a push right moves all four; down is a line of blocks
// against blocks, so neither a push nor a walk.
const char* const kLines =
    "########\n"
    "#@$  ..#\n"
    "#$    .#\n"
    "#$    .#\n"
    "#$     #\n"
    "########\n";
// A hole two steps right of the player; one push down solves.
const char* const kHoleWalk =
    "#######\n"
    "#@ ^  #\n"
    "#$$$$ #\n"
    "#.... #\n"
    "#######\n";
// The first push right puts the block on a hole (blocks cross holes); the second takes it on to
// the last target and carries the player onto the hole.
const char* const kSolveOverHole =
    "#######\n"
    "#@$^.##\n"
    "#***###\n"
    "#######\n";
// The same, but the second push does not solve: the player falls.
const char* const kPushIntoHole =
    "#######\n"
    "#@$^ .#\n"
    "#***###\n"
    "#######\n";

struct TurnCase {
  const char* Name;
  const char* Rows;
  int Allowance;
  std::string Steps;  // played first, each must not be blocked
  int Dir;            // the turn checked
  Outcome Expected;
  int BlocksMoved;
  int PushesAfter;
};

const TurnCase kTurns[] = {
    {"WalkOntoFloor", kHoleWalk, Rules::kNoAllowance, "", 1, Outcome::Walked, 0, 0},
    {"WallBlocks", kLines, Rules::kNoAllowance, "", 0, Outcome::Blocked, 0, 0},
    {"PushMovesEveryBlockWithRoom", kLines, Rules::kNoAllowance, "", 1, Outcome::Pushed, 4, 1},
    {"BlockAgainstBlockBlocks", kLines, Rules::kNoAllowance, "", 2, Outcome::Blocked, 0, 0},
    {"NoPushLeftBlocks", kLines, 0, "", 1, Outcome::Blocked, 0, 0},
    {"WalkOntoHoleFalls", kHoleWalk, Rules::kNoAllowance, "R", 1, Outcome::Fell, 0, 0},
    {"FallenPlaysNoMore", kHoleWalk, Rules::kNoAllowance, "RR", 3, Outcome::Blocked, 0, 0},
    {"LastBlockOnTargetSolves", kHoleWalk, Rules::kNoAllowance, "", 2, Outcome::Solved, 4, 1},
    {"SolvedPlaysNoMore", kHoleWalk, Rules::kNoAllowance, "D", 0, Outcome::Blocked, 0, 1},
    {"BlockCrossesHole", kSolveOverHole, Rules::kNoAllowance, "", 1, Outcome::Pushed, 1, 1},
    {"SolvingPushOntoHoleSolves", kSolveOverHole, Rules::kNoAllowance, "R", 1, Outcome::Solved, 1, 2},
    {"PushOntoHoleFalls", kPushIntoHole, Rules::kNoAllowance, "R", 1, Outcome::Fell, 1, 2},
    {"LastPushAllowed", kSolveOverHole, 2, "R", 1, Outcome::Solved, 1, 2},
};

class TurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, GivesItsOutcome) {
  const TurnCase& c = GetParam();
  const Rules::Position start = Room(c.Rows, c.Allowance);
  const Rules::ReplayEnd before = Rules::Replay(start, c.Steps);
  ASSERT_EQ(before.Played, c.Steps.size());
  const Rules::Turn turn = Rules::Play(before.End, c.Dir);
  EXPECT_EQ(turn.What, c.Expected);
  EXPECT_EQ(int(turn.Moved.size()), c.BlocksMoved);
  EXPECT_EQ(turn.After.Pushes, c.PushesAfter);
  // A blocked turn leaves the position as it was, fallen or solved included.
  const bool blocked = c.Expected == Outcome::Blocked;
  EXPECT_EQ(turn.After.Fallen, c.Expected == Outcome::Fell || (blocked && before.End.Fallen));
  EXPECT_EQ(turn.After.Solved, c.Expected == Outcome::Solved || (blocked && before.End.Solved));
  const int step = turn.What == Outcome::Blocked ? 0 : Rules::kDirStep[c.Dir];
  EXPECT_EQ(turn.After.Board.Player, before.End.Board.Player + step);
  for (const Rules::BlockMove& m : turn.Moved) EXPECT_EQ(m.To, m.From + Rules::kDirStep[c.Dir]);
}

INSTANTIATE_TEST_SUITE_P(Rooms, TurnTest, testing::ValuesIn(kTurns),
                         [](const testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.Name); });

TEST(Turn, LeavesThePositionItStartedFromAsItWas) {
  const Rules::Position start = Room(kLines);
  const Rules::Turn turn = Rules::Play(start, 1);
  ASSERT_EQ(turn.What, Outcome::Pushed);
  EXPECT_EQ(start.Pushes, 0);
  EXPECT_NE(start.Board.Blocks, turn.After.Board.Blocks);
  EXPECT_EQ(Room(kLines).Board.Blocks, start.Board.Blocks);
}

TEST(Replay, StopsAtTheFirstStepThatCannotBePlayed) {
  const Rules::Position start = Room(kHoleWalk);
  EXPECT_EQ(Rules::Replay(start, "RRR").Played, 2u);  // fell on the second
  EXPECT_EQ(Rules::Replay(start, "UR").Played, 0u);   // wall
  EXPECT_EQ(Rules::Replay(start, "Rx").Played, 1u);   // no step letter
  EXPECT_TRUE(Rules::Replay(start, "D").End.Solved);
}

// Three pushes right along a corridor, each from the cell the last one ended on.
const char* const kCorridor =
    "##########\n"
    "#@$    ..#\n"
    "#$$$  ..##\n"
    "##########\n";

TEST(History, UndoRedoAndANewPushCutsTheRedoBranch) {
  Rules::History history;
  Rules::Position now = Room(kCorridor);
  history.Reset(now);
  std::vector<Rules::Position> before;
  for (int i = 0; i < 3; ++i) {
    before.push_back(now);
    history.Pushed(now, 1);
    now = Rules::Play(now, 1).After;
    ASSERT_EQ(now.Pushes, i + 1);
  }
  EXPECT_EQ(history.UndoDepth(), 3);
  EXPECT_EQ(history.Back(1).Board.Blocks, before[2].Board.Blocks);
  EXPECT_EQ(history.Back(3).Board.Blocks, before[0].Board.Blocks);

  // Two undos lead back to the position before the second push.
  ASSERT_NE(history.Undo(), nullptr);
  const Rules::Position* undone = history.Undo();
  ASSERT_NE(undone, nullptr);
  EXPECT_EQ(undone->Board.Blocks, before[1].Board.Blocks);
  EXPECT_EQ(undone->Pushes, 1);
  EXPECT_EQ(history.RedoDepth(), 2);

  // A redo gives the push it undid, made again from where it started.
  const Rules::History::Entry* redo = history.Redo();
  ASSERT_NE(redo, nullptr);
  EXPECT_EQ(redo->Before.Board.Blocks, before[1].Board.Blocks);
  EXPECT_EQ(Rules::Play(redo->Before, redo->Dir).After.Board.Blocks, before[2].Board.Blocks);
  EXPECT_EQ(history.UndoDepth(), 2);
  EXPECT_EQ(history.RedoDepth(), 1);

  // A new push from here: nothing left to redo, and undo goes back through it.
  history.Pushed(before[2], 3);
  EXPECT_EQ(history.RedoDepth(), 0);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(history.UndoDepth(), 3);
  EXPECT_EQ(history.Undo()->Board.Blocks, before[2].Board.Blocks);
}

TEST(History, UndoWithNothingLeftGivesNothingAndResetForgetsAll) {
  Rules::History history;
  const Rules::Position start = Room(kCorridor);
  history.Reset(start);
  EXPECT_EQ(history.Undo(), nullptr);
  history.Pushed(start, 1);
  history.Undo();
  history.Reset(start);
  EXPECT_EQ(history.UndoDepth(), 0);
  EXPECT_EQ(history.RedoDepth(), 0);
  EXPECT_EQ(history.Start().Board.Player, start.Board.Player);
}

// Files need more pushes than the built-in table allows: the history has no depth of its own.
TEST(History, KeepsEveryPushOfALongGame) {
  Rules::History history;
  Rules::Position now = Room(kCorridor);
  history.Reset(now);
  constexpr int kPushes = 100;
  for (int i = 0; i < kPushes; ++i) history.Pushed(now, i % 4);
  EXPECT_EQ(history.UndoDepth(), kPushes);
  int undos = 0;
  while (history.Undo()) ++undos;
  EXPECT_EQ(undos, kPushes);
}

}  // namespace
