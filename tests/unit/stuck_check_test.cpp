// The stuck check on small drawn boards and on stage 0: it must call a position stuck only when no
// sequence of pushes within the allowance solves it, count the solving push that drops the player
// into a hole, and reach the same verdict whether it runs at once or a few states per update.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "stages/stage_table.h"
#include "stage_picture.h"
#include "stagesolver.h"
#include "stuck_check.h"

namespace {

using Verdict = StuckCheck::Verdict;
using StageSolver::CellAt;

Verdict Decide(StuckCheck& check, const StageSolver::Stage& stage, int pushes) {
  check.Start(stage, pushes);
  return check.Step(StuckCheck::kMaxStates + 1);
}

class StuckCheckTest : public ::testing::Test {
 protected:
  // The check keeps its tables inside it, too large for the stack.
  std::unique_ptr<StuckCheck> check = std::make_unique<StuckCheck>();
};

TEST_F(StuckCheckTest, DecidesSmallBoardsByTheGamesRules) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int pushes;
    Verdict expected;
  };
  // Three blocks stand on their targets in a row the player never reaches; any push right moves
  // them off, and only pushes right are open.
  const std::vector<std::string> othersLeave = {
      "#########",
      "#***....#",
      "#########",
      "#@B.o...#",
      "#########",
  };
  const Case cases[] = {
      {"solved in one push", {"#######", "#@Bo..#", "#***###"}, 1, Verdict::Solvable},
      {"one push needed, none left", {"#######", "#@Bo..#", "#***###"}, 0, Verdict::Stuck},
      {"the target is two cells away, one push left", {"########", "#@B.o..#", "#***####"}, 1,
       Verdict::Stuck},
      {"the block is pinned against a wall", {"#######", "#o.@B#", "#***###"}, 5, Verdict::Stuck},
      {"a queue of blocks moves with the push", {"#######", "#@Bo###", "#B*o###", "#*#####"}, 1,
       Verdict::Solvable},
      {"the other blocks move too and leave their targets", othersLeave, 3, Verdict::Stuck},
      {"a hole lies between the player and the block", {"########", "#@^.Bo.#", "#***####"}, 5,
       Verdict::Stuck},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decide(*check, StageFromPicture(c.rows), c.pushes), c.expected) << c.name;
  }
}

TEST_F(StuckCheckTest, ASolvingPushOntoAHoleCountsAndAnyOtherEndsTheGame) {
  // The block stands on a hole: pushing it moves the player onto that hole.
  StageSolver::Stage solving = StageFromPicture({"#######", "#@.o..#", "#***###"});
  solving.Hole[CellAt(2, 1)] = 1;
  solving.Blocks.push_back(CellAt(2, 1));
  EXPECT_EQ(Decide(*check, solving, 1), Verdict::Solvable) << "the push puts the last block home";

  StageSolver::Stage falling = StageFromPicture({"########", "#@..o..#", "#***####"});
  falling.Hole[CellAt(2, 1)] = 1;
  falling.Blocks.push_back(CellAt(2, 1));
  EXPECT_EQ(Decide(*check, falling, 5), Verdict::Stuck) << "the first push leaves the player in the hole";
}

// Cells the player can walk to from the stage's start: neither wall, hole nor block.
std::vector<bool> Walkable(const StageSolver::Stage& stage) {
  std::vector<bool> reached(StageSolver::kPadCells, false);
  std::vector<int> todo{stage.Player};
  reached[size_t(stage.Player)] = true;
  while (!todo.empty()) {
    const int cell = todo.back();
    todo.pop_back();
    for (const int step : StageSolver::kDirStep) {
      const int next = cell + step;
      const bool block = std::find(stage.Blocks.begin(), stage.Blocks.end(), next) != stage.Blocks.end();
      if (reached[size_t(next)] || stage.Wall[next] || stage.Hole[next] || block) continue;
      reached[size_t(next)] = true;
      todo.push_back(next);
    }
  }
  return reached;
}

TEST_F(StuckCheckTest, StageZeroAgreesWithTheSolverAfterEveryFirstPush) {
  StageSolver::Stage stage;
  ASSERT_TRUE(StageSolver::DecodeStage(kStageTable[0].Layout, stage, nullptr));
  const int allowance = kStageTable[0].Allowance;
  EXPECT_EQ(Decide(*check, stage, allowance), Verdict::Solvable);
  EXPECT_EQ(Decide(*check, stage, StageSolver::Solve(stage, allowance).MinPushes - 1), Verdict::Stuck);

  // Stage 0 has no holes, so the solver's rules and the game's agree on it.
  const std::vector<bool> walkable = Walkable(stage);
  int stuck = 0, alive = 0;
  for (int dir = 0; dir < 4; ++dir) {
    for (const int block : stage.Blocks) {
      const int from = block - StageSolver::kDirStep[dir], behind = block + StageSolver::kDirStep[dir];
      const bool blockBehind = std::find(stage.Blocks.begin(), stage.Blocks.end(), behind) != stage.Blocks.end();
      if (!walkable[size_t(from)] || stage.Wall[behind] || blockBehind) continue;
      StageSolver::Stage after = stage;
      after.Blocks = StageSolver::MoveBlocks(stage, stage.Blocks, dir);
      after.Player = block;
      const bool solvable = StageSolver::Solve(after, allowance - 1).MinPushes >= 0;
      EXPECT_EQ(Decide(*check, after, allowance - 1), solvable ? Verdict::Solvable : Verdict::Stuck)
          << "push " << dir << " from " << StageSolver::CellX(from) << "," << StageSolver::CellY(from);
      (solvable ? alive : stuck) += 1;
    }
  }
  EXPECT_GT(stuck, 0) << "some first push must lose the stage";
  EXPECT_GT(alive, 0) << "and the best one must not";
}

TEST_F(StuckCheckTest, ASearchSpreadOverManyStepsReachesTheSameVerdict) {
  StageSolver::Stage stage;
  ASSERT_TRUE(StageSolver::DecodeStage(kStageTable[0].Layout, stage, nullptr));
  for (const int pushes : {kStageTable[0].Allowance, kStageTable[0].Allowance - 1}) {
    const Verdict atOnce = Decide(*check, stage, pushes);
    check->Start(stage, pushes);
    int steps = 0;
    Verdict v = Verdict::Searching;
    while (v == Verdict::Searching && steps < StuckCheck::kMaxStates) {
      v = check->Step(1);
      ++steps;
    }
    EXPECT_EQ(v, atOnce) << pushes << " pushes";
    EXPECT_GT(steps, 1) << "a one-state budget decides nothing at once";
  }
}

}  // namespace
