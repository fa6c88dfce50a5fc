// The shipped stage set: every stage keeps the format rules and fills the board like a room;
// every certificate (game/stages/solutions.txt) replays through the game's own loader, moves and
// Push to a solved stage within the allowance; and the figures the levels promise hold: push
// bands, spare pushes, holes and variety. The generator proves the certificates are least pushes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "MyGame.h"
#include "layout.h"
#include "search.h"
#include "solution_steps.h"
#include "stage_figures.h"
#include "stages/stage_table.h"

namespace {

constexpr int kStagesPerLevel = 4;
constexpr int kLastGridLevel = 121;
constexpr int kFirstHoleLevel = 16;

int LevelOf(int stage) { return stage / kStagesPerLevel + 1; }

Rules::Stage Decoded(int s) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[s].Layout, stage, nullptr);
  return stage;
}

std::map<int, std::string> ReadCertificates() {
  std::map<int, std::string> steps;
  std::ifstream in(STAGE_CERTIFICATES);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int number = -1;
    std::string path;
    if (fields >> number >> path) steps[number] = path;
  }
  return steps;
}

// Plays the steps on the loaded stage as the play turn does: a held direction pushes when the
// game offers that push and the allowance permits it, and walks otherwise. Returns the pushes
// made, or -1 with the reason in `why` when a step cannot be taken or the player falls before the
// stage is solved.
int Replay(MyGame& game, const std::string& steps, std::string& why) {
  const std::string letters(Rules::kStepLetters, 4);
  int pushes = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const int dir = int(letters.find(steps[i]));
    if (dir < 0 || dir > 3) {
      why = "step " + std::to_string(i) + " is not U, R, D or L";
      return -1;
    }
    if (game.BlocksOnTargets() == Rules::kBlockCount) {
      why = "steps go on after the stage is solved";
      return -1;
    }
    const MyGame::PlayerMoves moves = game.MovesFromHere();
    const int dx = Rules::kDirX[dir], dy = Rules::kDirY[dir];
    if (moves.Push[dir] && game.PushesLeft >= 1) {
      game.Push(dx, dy);
      ++pushes;
    } else if (!moves.Walk[dir]) {
      why = "step " + std::to_string(i) + " runs into a wall or an immovable block";
      return -1;
    }
    game.PlayerX += float(dx);
    game.PlayerY += float(dy);
    const bool solved = game.BlocksOnTargets() == Rules::kBlockCount;
    if (game.isDead(int(game.PlayerX), int(game.PlayerY)) && !solved) {
      why = "the player falls at step " + std::to_string(i);
      return -1;
    }
  }
  return pushes;
}

TEST(StageSet, StageZeroIsTheDesignedRowAndNeedsFivePushes) {
  EXPECT_EQ(kStageTable[0].Allowance, 5);
  EXPECT_STREQ(kStageTable[0].Layout,
               "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00"
               "B0BgF00B0B0L0CcQ010QcM25eMeZZV");
  EXPECT_EQ(Rules::Solve(Decoded(0), Rules::kMaxAllowance).MinPushes, 5);
}

TEST(StageSet, EveryStageKeepsTheFormat) {
  for (int s = 0; s < kStageCount; ++s) {
    EXPECT_EQ(Rules::ExpandLayout(kStageTable[s].Layout).size(), 500u) << "stage " << s;
    Rules::Stage stage;
    std::string why;
    EXPECT_TRUE(Rules::DecodeStage(kStageTable[s].Layout, stage, &why))
        << "stage " << s << ": " << why;
    EXPECT_GE(kStageTable[s].Allowance, Rules::kMinAllowance) << "stage " << s;
    EXPECT_LE(kStageTable[s].Allowance, Rules::kMaxAllowance) << "stage " << s;
  }
}

// Rooms like stage 0: big, spread over the board, irregular, and each its own, mirrors included.
TEST(StageSet, EveryRoomIsBigIrregularAndUnlikeAnyOtherEvenMirrored) {
  std::map<std::string, int> rooms{{Rules::MirrorKey(Decoded(0)), 0}};
  double cells = 0;
  for (int s = 1; s < kStageCount; ++s) {
    const Rules::Stage stage = Decoded(s);
    const Rules::RoomFigures f = Rules::MeasureRoom(stage);
    cells += f.Cells;
    EXPECT_GE(f.Cells, 70) << "stage " << s;
    EXPECT_GE(f.Columns, 14) << "stage " << s;
    EXPECT_GE(f.Rows, 10) << "stage " << s;
    // Not a plain block: the region leaves much of its box to wall, and has passages, dead-end
    // alcoves and free-standing pillars.
    EXPECT_LE(f.Fill, 0.75) << "stage " << s;
    EXPECT_GE(f.Corridors, 1) << "stage " << s;
    EXPECT_GE(f.Alcoves, 1) << "stage " << s;
    EXPECT_GE(f.Pillars, 1) << "stage " << s;
    const auto [at, fresh] = rooms.emplace(Rules::MirrorKey(stage), s);
    EXPECT_TRUE(fresh) << "stage " << s << " has the room of stage " << at->second;
  }
  EXPECT_GE(cells / (kStageCount - 1), 110);
}

TEST(StageSet, EveryCertificateSolvesItsStageThroughTheGameWithinTheAllowance) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  game.SolvedTimer = 0;
  const std::map<int, std::string> certificates = ReadCertificates();
  ASSERT_EQ(int(certificates.size()), kStageCount)
      << "one certificate a stage in " << STAGE_CERTIFICATES;
  for (const auto& [s, steps] : certificates) {
    ASSERT_TRUE(s >= 0 && s < kStageCount) << s;
    game.GetLev(s, 0);
    std::string why;
    const int pushes = Replay(game, steps, why);
    EXPECT_GE(pushes, 1) << "stage " << s << ": " << why;
    EXPECT_EQ(game.BlocksOnTargets(), Rules::kBlockCount) << "stage " << s;
    EXPECT_LE(pushes, kStageTable[s].Allowance) << "stage " << s;
  }
}

// The curve the levels promise, read from the certificates' push counts (least pushes, as the
// generator proves them).
TEST(StageSet, DifficultyRisesAndTheSpareShrinksByLevel) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  std::map<int, int> least;
  for (const auto& [s, steps] : ReadCertificates()) {
    game.GetLev(s, 0);
    std::string why;
    least[s] = Replay(game, steps, why);
  }
  ASSERT_EQ(int(least.size()), kStageCount);
  const auto average = [&](int firstLevel, int lastLevel) {
    double sum = 0;
    for (int level = firstLevel; level <= lastLevel; ++level) {
      for (int i = 0; i < kStagesPerLevel; ++i) sum += least[(level - 1) * kStagesPerLevel + i];
    }
    return sum / ((lastLevel - firstLevel + 1) * kStagesPerLevel);
  };
  for (int s = 1; s < kStageCount; ++s) {
    const int level = LevelOf(s);
    if (level <= 10) {
      EXPECT_GE(least[s], 5) << "stage " << s;
      EXPECT_LE(least[s], 8) << "stage " << s;
    }
    if (level > kLastGridLevel - 20 && level <= kLastGridLevel) {
      EXPECT_GE(least[s], 16) << "stage " << s;
    }
    const int spare = level <= 20 ? 2 : level <= 100 ? 1 : 0;
    EXPECT_EQ(kStageTable[s].Allowance - least[s], spare) << "stage " << s;
  }
  EXPECT_LE(average(1, 1), average(2, 10)) << "level 1 is the gentlest";
  EXPECT_GE(average(41, 80), 10);
  EXPECT_GE(average(81, kLastGridLevel), 14);
}

TEST(StageSet, HolesComeFromLevelSixteenInAtLeastAThirdOfTheStages) {
  int withHoles = 0, stages = 0;
  for (int s = 1; s < kStageCount; ++s) {
    const bool holes = Rules::MeasureRoom(Decoded(s)).Holes > 0;
    if (LevelOf(s) < kFirstHoleLevel) {
      EXPECT_FALSE(holes) << "stage " << s;
      continue;
    }
    ++stages;
    withHoles += holes ? 1 : 0;
  }
  EXPECT_GE(withHoles * 3, stages);
}

}  // namespace
