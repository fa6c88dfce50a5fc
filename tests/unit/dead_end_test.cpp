// The dead-end check on small drawn boards and on stage 0: it must call a position stuck only when
// no sequence of pushes within the allowance solves it, count the solving push that drops the
// player into a hole, and reach the same verdict whether it runs at once or a few states per
// update. (Random rooms against a reference search: search_reference_test.cpp.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dead_end.h"
#include "layout.h"
#include "stage_picture.h"
#include "stages/stage_table.h"

namespace {

using Verdict = Rules::DeadEndCheck::Verdict;
using Rules::CellAt;

Verdict Decide(Rules::DeadEndCheck& check, const Rules::Stage& stage, int pushes) {
  check.Start(stage, pushes);
  return check.Step(Rules::DeadEndCheck::kMaxStates + 1);
}

class DeadEndCheckTest : public ::testing::Test {
 protected:
  // The check keeps its tables inside it, too large for the stack.
  std::unique_ptr<Rules::DeadEndCheck> check = std::make_unique<Rules::DeadEndCheck>();
};

TEST_F(DeadEndCheckTest, DecidesSmallBoardsByTheGamesRules) {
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

TEST_F(DeadEndCheckTest, ASolvingPushOntoAHoleCountsAndAnyOtherEndsTheGame) {
  // The block stands on a hole: pushing it moves the player onto that hole.
  Rules::Stage solving = StageFromPicture({"#######", "#@.o..#", "#***###"});
  solving.Hole[CellAt(2, 1)] = 1;
  solving.Blocks.push_back(CellAt(2, 1));
  EXPECT_EQ(Decide(*check, solving, 1), Verdict::Solvable) << "the push puts the last block home";

  Rules::Stage falling = StageFromPicture({"########", "#@..o..#", "#***####"});
  falling.Hole[CellAt(2, 1)] = 1;
  falling.Blocks.push_back(CellAt(2, 1));
  EXPECT_EQ(Decide(*check, falling, 5), Verdict::Stuck) << "the first push leaves the player in the hole";
}

TEST_F(DeadEndCheckTest, ASearchSpreadOverManyStepsReachesTheSameVerdict) {
  Rules::Stage stage;
  ASSERT_TRUE(Rules::DecodeStage(kStageTable[0].Layout, stage, nullptr));
  for (const int pushes : {kStageTable[0].Allowance, kStageTable[0].Allowance - 1}) {
    const Verdict atOnce = Decide(*check, stage, pushes);
    check->Start(stage, pushes);
    int steps = 0;
    Verdict v = Verdict::Searching;
    while (v == Verdict::Searching && steps < Rules::DeadEndCheck::kMaxStates) {
      v = check->Step(1);
      ++steps;
    }
    EXPECT_EQ(v, atOnce) << pushes << " pushes";
    EXPECT_GT(steps, 1) << "a one-state budget decides nothing at once";
  }
}

}  // namespace
