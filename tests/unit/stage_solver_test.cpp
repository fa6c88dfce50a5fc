// The stage solver's reading of the rules on one-corridor stages: blocks held back by walls,
// queues that cannot be pushed from their end, holes the player may neither walk over nor be
// pushed onto unless that push solves the stage, and the format checks every shipped stage must pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stagesolver.h"

namespace {

// Pictures: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block, '*' block on a target, '@' the
// player. The picture sits at the top-left of the board; everything else is wall.
StageSolver::Stage StageFromPicture(const std::vector<std::string>& rows) {
  StageSolver::Stage stage;
  stage.Wall.fill(1);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const int cell = StageSolver::CellAt(int(x), int(y));
      stage.Wall[cell] = c == '#';
      stage.Hole[cell] = c == '^';
      stage.Target[cell] = c == 'o' || c == '*';
      if (c == 'B' || c == '*') stage.Blocks.push_back(cell);
      if (stage.Target[cell]) stage.Targets.push_back(cell);
      if (c == '@') stage.Player = cell;
    }
  }
  return stage;
}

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
    const StageSolver::Stage stage =
        StageFromPicture({"#########", "#*#*#####", "#########", c.corridor, "#########"});
    const StageSolver::Solution s = StageSolver::Solve(stage, StageSolver::kMaxAllowance);
    EXPECT_EQ(s.MinPushes, c.least) << c.name;
    EXPECT_EQ(int(s.Pushes.size()), c.least < 0 ? 0 : c.least) << c.name;
  }
}

TEST(StageSolver, SolutionsFollowTheWalkAndEndOnTheTargets) {
  const StageSolver::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  const StageSolver::Solution s = StageSolver::Solve(stage, StageSolver::kMaxAllowance);
  std::vector<int> blocks = stage.Blocks;
  for (const StageSolver::PushStep& p : s.Pushes) {
    blocks = StageSolver::MoveBlocks(stage, blocks, p.Dir);
  }
  EXPECT_EQ(StageSolver::BlocksKey(blocks), StageSolver::BlocksKey(stage.Targets));
  // Every push is to the right, from the cell left of a block.
  for (const StageSolver::PushStep& p : s.Pushes) EXPECT_EQ(p.Dir, 1);
}

TEST(StageSolver, NoSolutionWithinTooSmallAnAllowance) {
  const StageSolver::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  EXPECT_EQ(StageSolver::Solve(stage, 3).MinPushes, -1);
  EXPECT_EQ(StageSolver::Solve(stage, 4).MinPushes, 4);
}

TEST(StageSolver, FormatChecksNameTheBrokenRule) {
  // A valid stage: columns 0..11 and 13..24 wall (240 cells each side), column 12 holding the
  // pieces with a target on the centre cell (row 10).
  const std::string column = "1" + std::string("0000000002") + "575720" + "001";
  const auto layout = [](const std::string& middle) {
    return "ZZZZZZZZZF" + middle + "ZZZZZZZZZF";
  };
  StageSolver::Stage stage;
  std::string why;
  ASSERT_EQ(StageSolver::ExpandLayout(layout(column)).size(), 500u);
  EXPECT_TRUE(StageSolver::DecodeStage(layout(column), stage, &why)) << why;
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
       "centre is not floor or target"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(StageSolver::DecodeStage(c.layout, stage, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
  }
}

}  // namespace
