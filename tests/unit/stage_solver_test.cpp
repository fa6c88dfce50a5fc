// The stage solver's reading of the rules on one-corridor stages: blocks held back by walls,
// queues that cannot be pushed from their end, holes the player may neither walk over nor be
// pushed onto unless that push solves the stage, and the format checks every shipped stage must
// pass. (Its least pushes on random rooms are checked in search_reference_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout.h"
#include "moves.h"
#include "search.h"
#include "stage_picture.h"

namespace {

TEST(StageSolver, FindsTheLeastPushesUnderTheGamesRules) {
  // Two blocks already on targets sit walled in above the corridor and never move.
  const struct {
    const char* name;
    const char* corridor;
    int least;
  } cases[] = {
      {"the wall holds the lead block while the other closes up", "#@B.B.oo#", 4},
      {"a queue of two cannot be pushed from its end", "#@BB..oo#", -1},
      {"the player never walks over a hole", "#@^B.Boo#", -1},
      {"the same corridor without the hole", "#@.B.Boo#", 3},
      {"a push onto a hole that leaves the stage unsolved is a fall", "#@B^B.oo#", -1},
      {"the push that solves the stage may carry the player onto a hole", "#@B^oBo##", 2},
  };
  for (const auto& c : cases) {
    const Rules::Stage stage =
        StageFromPicture({"#########", "#*#*#####", "#########", c.corridor, "#########"});
    const Rules::Solution s = Rules::Solve(stage, Rules::kMaxAllowance);
    EXPECT_EQ(s.MinPushes, c.least) << c.name;
    EXPECT_EQ(int(s.Pushes.size()), c.least < 0 ? 0 : c.least) << c.name;
  }
}

TEST(StageSolver, SolutionsFollowTheWalkAndEndOnTheTargets) {
  const Rules::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  const Rules::Solution s = Rules::Solve(stage, Rules::kMaxAllowance);
  std::vector<int> blocks = stage.Blocks;
  for (const Rules::PushStep& p : s.Pushes) {
    blocks = Rules::MoveBlocks(stage, blocks, p.Dir);
  }
  EXPECT_EQ(Rules::BlocksKey(blocks), Rules::BlocksKey(stage.Targets));
  // Every push is to the right, from the cell left of a block.
  for (const Rules::PushStep& p : s.Pushes) EXPECT_EQ(p.Dir, 1);
}

TEST(StageSolver, NoSolutionWithinTooSmallAnAllowance) {
  const Rules::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  EXPECT_EQ(Rules::Solve(stage, 3).MinPushes, -1);
  EXPECT_EQ(Rules::Solve(stage, 4).MinPushes, 4);
}

TEST(StageSolver, FormatChecksNameTheBrokenRule) {
  // A valid stage: columns 0..11 and 13..24 wall (240 cells each side), column 12 holding the
  // pieces with a target on the centre cell (row 10).
  const std::string column = "1" + std::string("0000000002") + "575720" + "001";
  const auto layout = [](const std::string& middle) {
    return "ZZZZZZZZZF" + middle + "ZZZZZZZZZF";
  };
  Rules::Stage stage;
  std::string why;
  ASSERT_EQ(Rules::ExpandLayout(layout(column)).size(), 500u);
  EXPECT_TRUE(Rules::DecodeStage(layout(column), stage, &why)) << why;
  const struct {
    const char* name;
    std::string layout;
    const char* reason;
  } cases[] = {
      {"short", layout(column.substr(0, 19)), "layout expands to 499 cells, not 500"},
      {"broken ring", layout("0" + column.substr(1)), "wall ring broken"},
      {"five blocks", layout("1000000005" + column.substr(10)), "not four blocks"},
      {"unknown cell", layout("1000000003" + column.substr(10)),
       "unknown cell character at column 12, row 9"},
      {"centre is a wall", layout("1000000002" + std::string("1") + column.substr(11)),
       "start is not floor or target"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Rules::DecodeStage(c.layout, stage, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
  }
}

// A level file's stage starts where its player stands, so a wall at the board's centre is no
// fault there; the start passed in is checked instead, and the player is put on it.
TEST(StageSolver, DecoderChecksTheStartItIsGiven) {
  // Column 12: wall at the centre (row 10), floor below it, then the pieces.
  const std::string column = "1" + std::string("000000000") + "10" + "575722" + "01";
  const std::string layout = "ZZZZZZZZZF" + column + "ZZZZZZZZZF";
  ASSERT_EQ(Rules::ExpandLayout(layout).size(), 500u);
  Rules::Stage stage;
  std::string why;
  EXPECT_FALSE(Rules::DecodeStage(layout, stage, &why));
  EXPECT_EQ(why, "start is not floor or target");
  const int below = Rules::CellAt(Rules::kStartX, Rules::kStartY + 1);
  ASSERT_TRUE(Rules::DecodeStage(layout, stage, &why, below)) << why;
  EXPECT_EQ(stage.Player, below);
  EXPECT_FALSE(Rules::DecodeStage(layout, stage, &why, Rules::CellAt(0, 0)));
  EXPECT_EQ(why, "start is not floor or target");
}

}  // namespace
