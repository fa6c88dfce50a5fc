// Stage records: how a solve updates a stage's record (own solves against helped ones), par and
// the count of a level's stages at par, a solve in play being recorded, and the records file:
// kept across a restart, written only while no save holds the file layer, and a missing, short or
// damaged file (or a stage the stage set replaced) starting empty without stopping the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MyGame.h"
#include "game_folder.h"

namespace {

class Records : public ::testing::Test {
protected:
  MyGame& game = ThisGame;
  GameFolder folder;

  void SetUp() override {
    game.GameNum = MyGame::kGameNumber;
    snprintf(game.GameTitle, sizeof game.GameTitle, "Plintor 2");
    for (auto& r : game.StageRecords) r = MyGame::StageRecord{};
    game.LessonState = MyGame::kLessonNotSeen;
    game.RecordsPending = 0;
    game.SavePending = 0;
    game.LessonRoom = -1;
    game.CountPars();
  }

  std::string RecordsPath() const { return folder / game.RecordsFileName(); }
  std::vector<char> FileBytes() const {
    std::ifstream in(RecordsPath(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::vector<char>& bytes) const {
    std::ofstream(RecordsPath(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  // Writes the records as the game does when it ends, and reads them back as at start-up.
  void WriteAndReload() {
    testing::internal::CaptureStdout();
    game.RecordsPending = 1;
    game.RecordsBit(1);
    for (auto& r : game.StageRecords) r = MyGame::StageRecord{};
    game.LessonState = MyGame::kLessonNotSeen;
    game.LoadRecords();
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(Records, TheFileIsNamedLikeTheSaveFile) {
  EXPECT_EQ(game.RecordsFileName(), "Records_576_Plintor_2.sav");
}

// Each row: the stage's record before, a solve (pushes, helped), the record after.
TEST_F(Records, ASolveKeepsTheFewestPushesAndAnOwnSolveOutranksAHelpedOne) {
  const struct { int fewest, helped, pushes, solveHelped, wantFewest, wantHelped; } cases[] = {
      {MyGame::kUnsolved, 0, 9, 0, 9, 0},  // first solve
      {MyGame::kUnsolved, 0, 9, 1, 9, 1},  // first solve, with a hint
      {9, 0, 7, 0, 7, 0},                  // fewer pushes
      {7, 0, 9, 0, 7, 0},                  // more pushes: the best stays
      {7, 1, 9, 0, 9, 0},                  // the first own solve replaces a helped one
      {9, 0, 5, 1, 9, 0},                  // a helped solve never improves an own record
      {9, 1, 6, 1, 6, 1},                  // helped against helped: fewer pushes
  };
  for (const auto& c : cases) {
    game.StageRecords[3] = {c.fewest, c.helped};
    game.RecordSolve(3, c.pushes, c.solveHelped);
    EXPECT_EQ(game.StageRecords[3].Fewest, c.wantFewest) << c.fewest << "/" << c.helped << " + " << c.pushes;
    EXPECT_EQ(game.StageRecords[3].Helped, c.wantHelped) << c.fewest << "/" << c.helped << " + " << c.pushes;
  }
}

TEST_F(Records, ALevelCountsItsStagesSolvedAtParWithoutHelp) {
  // Level 2 is stages 4 to 7.
  for (int s = 4; s < 8; ++s) ASSERT_GT(game.StagePar[s], 0) << "stage " << s << " has no par";
  game.StageRecords[4] = {game.StagePar[4], 0};      // at par
  game.StageRecords[5] = {game.StagePar[5] + 1, 0};  // over par
  game.StageRecords[6] = {game.StagePar[6], 1};      // at par, but helped
  EXPECT_EQ(game.LevelStagesAtPar(2), 1);
  game.StageRecords[7] = {game.StagePar[7], 0};
  EXPECT_EQ(game.LevelStagesAtPar(2), 2);
  EXPECT_EQ(game.LevelStagesAtPar(1), 0);
}

// A solved board in play: every target of stage 0 holds a block, and six pushes were spent.
TEST_F(Records, AStageSolvedInPlayIsRecordedWithItsPushesAndWhetherItWasHelped) {
  for (const int helped : {0, 1}) {
    SetUp();
    game.CurrentLevel = 1;
    game.GetLev(0, 0);
    game.StageInLevel = 0;
    game.SolvedTimer = 0;
    game.StageHelped = helped;
    for (int y = 0; y < MyGame::kStageBoardH; ++y) {
      for (int x = 0; x < MyGame::kStageBoardW; ++x) {
        float* cell = game.CellAt(x, y);
        cell[MyGame::kCellKind] = cell[MyGame::kCellFloor] == MyGame::kFloorTarget ? MyGame::kKindBlock
                                  : cell[MyGame::kCellKind] == MyGame::kKindBlock ? MyGame::kKindEmpty
                                                                                   : cell[MyGame::kCellKind];
      }
    }
    game.PushesLeft = game.PushBudget - 6;
    testing::internal::CaptureStdout();
    game.StageSolvedStep();
    game.SavePending = 0;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.StageRecords[0].Fewest, 6) << "helped " << helped;
    EXPECT_EQ(game.StageRecords[0].Helped, helped);
    EXPECT_EQ(game.RecordsPending, 1);
  }
}

// The line over a solved stage: a helped solve says so where the par is said, so it never reads
// as one at par (the grid lights no pip for it).
TEST_F(Records, TheSolvedLineSaysHelpedWhereTheParIsSaid) {
  const struct { int par, used, helped; const char* line; } cases[] = {
      {5, 5, 0, "5 pushes - par 5"},
      {5, 5, 1, "5 pushes - par 5 - helped"},
      {5, 7, 1, "7 pushes - par 5 - helped"},
      {MyGame::kUnsolved, 4, 0, "4 pushes"},
      {MyGame::kUnsolved, 4, 1, "4 pushes - helped"},
  };
  for (const auto& c : cases) {
    game.StageIndex = 3;
    game.StagePar[3] = c.par;
    game.PushBudget = 9;
    game.PushesLeft = 9 - c.used;
    game.StageHelped = c.helped;
    EXPECT_EQ(game.StageRecordLine(), c.line);
  }
}

TEST_F(Records, RecordsAndTheLessonSurviveARestart) {
  game.StageRecords[0] = {5, 0};
  game.StageRecords[600] = {11, 1};
  game.LessonState = MyGame::kLessonSkipped;
  WriteAndReload();
  EXPECT_EQ(game.StageRecords[0].Fewest, 5);
  EXPECT_EQ(game.StageRecords[600].Fewest, 11);
  EXPECT_EQ(game.StageRecords[600].Helped, 1);
  EXPECT_EQ(game.StageRecords[1].Fewest, MyGame::kUnsolved);
  EXPECT_EQ(game.LessonState, MyGame::kLessonSkipped);
}

// The save holds the one open file of the file layer across updates; the records wait for it.
TEST_F(Records, TheRecordsWaitForARunningSave) {
  game.RecordsPending = 1;
  game.SavePending = 30;
  game.RecordsBit(0);
  EXPECT_EQ(game.RecordsPending, 1);
  EXPECT_TRUE(FileBytes().empty());
  game.SavePending = 0;
  testing::internal::CaptureStdout();
  game.RecordsBit(1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.RecordsPending, 0);
  EXPECT_FALSE(FileBytes().empty());
}

TEST_F(Records, AMissingShortOrDamagedFileStartsEmpty) {
  game.StageRecords[2] = {8, 0};
  game.LessonState = MyGame::kLessonFinished;
  WriteAndReload();
  const std::vector<char> good = FileBytes();
  ASSERT_EQ(game.StageRecords[2].Fewest, 8);

  const struct {
    const char* what;
    std::vector<char> bytes;
  } cases[] = {
      {"missing", {}},
      {"empty", std::vector<char>()},
      {"cut short", std::vector<char>(good.begin(), good.end() - 9)},
      {"one byte changed", [&] { auto b = good; b[12 + 4 * 3 * 2 + 4] ^= 1; return b; }()},
      {"not a records file", [&] { auto b = good; b[0] = 'X'; return b; }()},
      {"a stage count past any table", [&] { auto b = good; b[7] = 0x40; return b; }()},
  };
  for (const auto& c : cases) {
    std::remove(RecordsPath().c_str());
    if (std::string(c.what) != "missing") WriteBytes(c.bytes);
    game.StageRecords[2] = {8, 0};
    game.LessonState = MyGame::kLessonFinished;
    testing::internal::CaptureStdout();
    game.LoadRecords();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.StageRecords[2].Fewest, MyGame::kUnsolved) << c.what;
    EXPECT_EQ(game.LessonState, MyGame::kLessonNotSeen) << c.what;
  }
}

// A new stage set brings new rooms under old numbers: only records of unchanged rooms are kept.
TEST_F(Records, ARecordOfAStageWhoseRoomChangedIsDropped) {
  game.StageRecords[2] = {8, 0};
  game.StageRecords[3] = {9, 0};
  WriteAndReload();
  std::vector<char> bytes = FileBytes();
  // Stage 2's fingerprint, the first int of its three, after the three ints of the head; the
  // file's check value is made to match, so only the fingerprint tells.
  const size_t at = 4 * (3 + 3 * 2);
  bytes[at] ^= 1;
  uint32_t check = 2166136261u;
  for (size_t i = 0; i + 4 < bytes.size(); i += 4) {
    int32_t v = 0;
    memcpy(&v, &bytes[i], 4);
    check = (check ^ uint32_t(v)) * 16777619u + 0x9e3779b9u;
  }
  memcpy(&bytes[bytes.size() - 4], &check, 4);
  WriteBytes(bytes);
  testing::internal::CaptureStdout();
  game.LoadRecords();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.StageRecords[2].Fewest, MyGame::kUnsolved);
  EXPECT_EQ(game.StageRecords[3].Fewest, 9);
}

}  // namespace
