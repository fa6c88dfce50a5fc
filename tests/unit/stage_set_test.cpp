// The shipped stage set: every stage keeps the format rules, and the solver's best solution,
// replayed through the game's own loader, walking rule and Push, solves it within its allowance.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "MyGame.h"
#include "stagesolver.h"
#include "stages/stage_table.h"
#include "walk_path.h"

namespace {

int LevelOf(int stage) { return stage / 4 + 1; }

// Moves the player to (x, y) if the game's walking rule allows a walk there.
bool WalkTo(MyGame& game, int x, int y) {
  std::vector<std::pair<int, int>> path;
  if (!WalkPath(game, x, y, path)) return false;
  game.PlayerX = float(x);
  game.PlayerY = float(y);
  return true;
}

int BlocksOnTargets(MyGame& game) {
  int count = 0;
  for (int x = 0; x < game.BoardW; ++x) {
    for (int y = 0; y < game.BoardH; ++y) {
      const float* cell = game.CellAt(x, y);
      count += cell[MyGame::kCellKind] == MyGame::kKindBlock &&
               cell[MyGame::kCellFloor] == MyGame::kFloorTarget;
    }
  }
  return count;
}

TEST(StageSet, StageZeroIsTheOriginalAndNeedsFivePushes) {
  EXPECT_EQ(kStageTable[0].Allowance, 5);
  EXPECT_STREQ(kStageTable[0].Layout,
               "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00"
               "B0BgF00B0B0L0CcQ010QcM25eMeZZV");
  StageSolver::Stage stage;
  ASSERT_TRUE(StageSolver::DecodeStage(kStageTable[0].Layout, stage, nullptr));
  EXPECT_EQ(StageSolver::Solve(stage, StageSolver::kMaxAllowance).MinPushes, 5);
}

TEST(StageSet, EveryStageKeepsTheFormatAndIsUnique) {
  std::set<std::string> seen;
  for (int s = 0; s < kStageCount; ++s) {
    const std::string layout = kStageTable[s].Layout;
    EXPECT_EQ(MyGame::ExpandLayout(layout).size(), 500u) << "stage " << s;
    StageSolver::Stage stage;
    std::string why;
    EXPECT_TRUE(StageSolver::DecodeStage(layout, stage, &why)) << "stage " << s << ": " << why;
    EXPECT_GE(kStageTable[s].Allowance, StageSolver::kMinAllowance) << "stage " << s;
    EXPECT_LE(kStageTable[s].Allowance, StageSolver::kMaxAllowance) << "stage " << s;
    EXPECT_TRUE(seen.insert(layout).second) << "stage " << s << " repeats an earlier one";
  }
}

// The stages are proven in a few slices, so a parallel test run shares the work.
struct StageSlice {
  int First, Last;
};

void PrintTo(const StageSlice& slice, std::ostream* os) {
  *os << "stages " << slice.First << " to " << slice.Last;
}

class StageSetReplay : public testing::TestWithParam<StageSlice> {};

TEST_P(StageSetReplay, EverySolutionReplaysThroughTheGameWithinItsAllowance) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  game.SolvedTimer = 0;
  for (int s = GetParam().First; s <= GetParam().Last; ++s) {
    StageSolver::Stage stage;
    ASSERT_TRUE(StageSolver::DecodeStage(kStageTable[s].Layout, stage, nullptr)) << s;
    const StageSolver::Solution solution = StageSolver::Solve(stage, kStageTable[s].Allowance);
    ASSERT_GE(solution.MinPushes, 1) << "stage " << s << " has no solution within its allowance";

    // The difficulty the levels promise: a gentle start and tight, long stages at the end.
    const int level = LevelOf(s);
    const int spare = kStageTable[s].Allowance - solution.MinPushes;
    if (level <= 10) {
      EXPECT_LE(solution.MinPushes, 6) << "stage " << s;
    }
    if (level >= 81) {
      EXPECT_GE(solution.MinPushes, 12) << "stage " << s;
      EXPECT_LE(spare, 1) << "stage " << s;
    }

    game.GetLev(s, 0);
    for (const StageSolver::PushStep& p : solution.Pushes) {
      ASSERT_TRUE(WalkTo(game, p.X, p.Y)) << "stage " << s;
      const int dx = StageSolver::kDirX[p.Dir], dy = StageSolver::kDirY[p.Dir];
      ASSERT_EQ(game.isAt(p.X + dx, p.Y + dy), MyGame::kKindBlock) << "stage " << s;
      ASSERT_FALSE(game.isSolid(p.X + 2 * dx, p.Y + 2 * dy)) << "stage " << s;
      ASSERT_GE(game.PushesLeft, 1) << "stage " << s;
      game.Push(dx, dy);
      // The push's step ends on the cell the pushed block left.
      game.PlayerX += float(dx);
      game.PlayerY += float(dy);
      ASSERT_FALSE(game.isSolid(int(game.PlayerX), int(game.PlayerY))) << "stage " << s;
      ASSERT_FALSE(game.isDead(int(game.PlayerX), int(game.PlayerY))) << "stage " << s;
    }
    EXPECT_EQ(BlocksOnTargets(game), 4) << "stage " << s;
    EXPECT_GE(game.PushesLeft, 0) << "stage " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageSetReplay,
                         testing::Values(StageSlice{0, 239}, StageSlice{240, 359},
                                         StageSlice{360, 479}, StageSlice{480, kStageCount - 1}),
                         [](const testing::TestParamInfo<StageSlice>& info) {
                           return "Stages" + std::to_string(info.param.First) + "To" +
                                  std::to_string(info.param.Last);
                         });

}  // namespace
