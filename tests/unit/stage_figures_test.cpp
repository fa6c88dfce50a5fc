// What a certificate shows about its stage, on small stages: pushes, walking, blocks held back by
// blocks rather than walls, idle blocks and the cells used; and the search with the player taken
// out, which is fewer pushes exactly where the player's place is part of the puzzle.
#include <gtest/gtest.h>

#include "stage_figures.h"
#include "stage_picture.h"
#include "search.h"

namespace {

// Two blocks start on their targets against the top wall; one push right from the second row
// moves the two lower blocks onto theirs while the wall holds the upper right block and that
// block holds its neighbour.
const std::vector<std::string> kHeldByABlock = {
    "######",  //
    "#.**##",  //
    "#@Bo.#",  //
    "#.Bo.#",  //
    "######",
};

TEST(StageFigures, ACertificateShowsItsWalkHoldsAndUsedCells) {
  const Rules::Stage stage = StageFromPicture(kHeldByABlock);
  const struct {
    const char* steps;
    bool replays;
    int stepCount, walk, touched;
  } cases[] = {
      {"R", true, 1, 0, 7},
      {"DR", true, 2, 1, 8},    // a step down first, then the push from the third row
      {"UR", false, 2, 1, 8},   // the push from the top row moves nothing: the replay stops
      {"D", false, 1, 0, 8},    // no push: the stage stays unsolved
  };
  for (const auto& c : cases) {
    const Rules::SolutionFigures f = Rules::MeasureSolution(stage, c.steps);
    EXPECT_EQ(f.Replays, c.replays) << c.steps;
    if (!c.replays) continue;
    EXPECT_EQ(f.Pushes, 1) << c.steps;
    EXPECT_EQ(f.Steps, c.stepCount) << c.steps;
    EXPECT_EQ(f.LongestWalk, c.walk) << c.steps;
    EXPECT_EQ(f.BlockHolds, 1) << c.steps;
    EXPECT_EQ(f.IdleBlocks, 2) << c.steps;
    EXPECT_EQ(f.StartOnTarget, 2) << c.steps;
    EXPECT_EQ(f.Touched, c.touched) << c.steps;
    EXPECT_DOUBLE_EQ(f.TouchedShare, c.touched / 11.0) << c.steps;
  }
}

TEST(StageFigures, PushesHeldOnlyByWallsAreNoBlockHolds) {
  // The lead block meets the wall, the other closes up behind it: four pushes right in a row.
  const Rules::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  const Rules::SolutionFigures f = Rules::MeasureSolution(stage, "RRRR");
  EXPECT_TRUE(f.Replays);
  EXPECT_EQ(f.Pushes, 4);
  EXPECT_EQ(f.LongestRun, 4);
  EXPECT_EQ(f.BlockHolds, 0);
  EXPECT_DOUBLE_EQ(f.TouchedShare, 1.0);
}

TEST(StageFigures, TheSearchWithoutThePlayerIgnoresWhereThePlayerStands) {
  const struct {
    const char* name;
    const char* corridor;
    int least, withoutPlayer;
  } cases[] = {
      {"the player pushes from behind", "#@B.B.oo#", 4, 4},
      {"the player stands on the wrong side of the block", "#.Bo.Bo@#", -1, 1},
  };
  for (const auto& c : cases) {
    const Rules::Stage stage =
        StageFromPicture({"#########", "#*#*#####", "#########", c.corridor, "#########"});
    EXPECT_EQ(Rules::Solve(stage, 8).MinPushes, c.least) << c.name;
    EXPECT_EQ(Rules::LeastPushesWithoutPlayer(stage, 8), c.withoutPlayer) << c.name;
  }
}

}  // namespace
