// The first lesson: its three rooms are proven solvable with pushes to spare, each shows the idea
// it teaches, and the lesson is reached and left through the game's own update: before level 1
// on a new profile, from the title's "How to Play", finished by keys or skipped with Escape, and
// never shown again before level 1 once finished or skipped.
#include <cstring>

#include "screen_driver.h"
#include "layout.h"
#include "search.h"
#include "game_folder.h"

namespace {

constexpr int kUndoKey = 90;  // Button 1 in the driver's bindings

Rules::Stage Room(int room) {
  Rules::Stage stage;
  std::string why;
  EXPECT_TRUE(Rules::DecodeStage(MyGame::LessonCells(room), stage, &why)) << "room " << room << ": " << why;
  return stage;
}

TEST(LessonRooms, EachIsSolvableInItsLeastPushesWithPushesToSpare) {
  const struct { int room, leastPushes; } rooms[] = {{0, 3}, {1, 5}, {2, 4}};
  for (const auto& r : rooms) {
    const Rules::Solution solution = Rules::Solve(Room(r.room), MyGame::LessonAllowance(r.room));
    EXPECT_EQ(solution.MinPushes, r.leastPushes) << "room " << r.room;
    EXPECT_GE(MyGame::LessonAllowance(r.room), 2 * r.leastPushes) << "room " << r.room << " leaves too few spare pushes";
  }
}

// Only the last room has holes, and one lies a step from the start, where a new player falls in.
TEST(LessonRooms, OnlyTheLastRoomHasHolesAndOneLiesBesideTheStart) {
  for (int room = 0; room < MyGame::kLessonRooms; ++room) {
    const Rules::Stage stage = Room(room);
    int holes = 0, besideStart = 0;
    for (int cell = 0; cell < Rules::kPadCells; ++cell) holes += stage.Hole[cell];
    for (int d = 0; d < 4; ++d) besideStart += stage.Hole[stage.Player + Rules::kDirStep[d]];
    EXPECT_EQ(holes > 0, room == MyGame::kLessonRooms - 1) << "room " << room;
    if (room == MyGame::kLessonRooms - 1) {
      EXPECT_GT(besideStart, 0);
    }
  }
}

class Lesson : public ScreenDriver {
protected:
  GameFolder folder;

  void SetUp() override {
    ScreenDriver::SetUp();
    game.SetKey(8, kEscapeKey);
    for (int& p : game.ProgressTable) p = 0;
    game.LessonState = MyGame::kLessonNotSeen;
    game.LessonRoom = -1;
    game.RecordsPending = 0;
    game.CurrentLevel = 0;
    game.FrameScale = 1;
    Frame();
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    while (game.SavePending > 0) game.SaveBit();
    game.RecordsBit(1);
    testing::internal::GetCapturedStdout();
  }
  // "Start Game", then Button 1 on level 1's tile.
  void StartLevelOne() {
    Press(kButton1Key);
    ASSERT_EQ(game.MenuPage, 1);
    Press(kButton1Key);
  }
  // One step: the key for a frame, then frames until the player is at rest (frames run faster
  // than real time here, so a step takes some 45 of them).
  void Step(int key) {
    Press(key);
    for (int i = 0; i < 200 && !game.PlayerAtRest(); ++i) Frame();
  }
  void Steps(int key, int n) {
    for (int i = 0; i < n; ++i) Step(key);
  }
  // Frames until the solved room's celebration has handed over.
  void Celebrate() {
    for (int i = 0; i < 500 && game.SolvedTimer > 0; ++i) Frame();
  }
};

TEST_F(Lesson, ANewProfileIsTaughtBeforeLevelOneAndFinishesByKeys) {
  StartLevelOne();
  ASSERT_EQ(game.GameMode, 10);
  ASSERT_EQ(game.LessonRoom, 0);
  EXPECT_EQ(game.PushesLeft, MyGame::LessonAllowance(0));
  EXPECT_EQ(game.Settings[100], 0) << "the lesson counted as a level started";

  // Room 1: one push up moves all four blocks.
  Step(kUpKey);
  EXPECT_EQ(game.BlocksOnTargets(), 0);
  Steps(kUpKey, 2);
  EXPECT_EQ(game.BlocksOnTargets(), 4);
  Celebrate();
  ASSERT_EQ(game.LessonRoom, 1);

  // Room 2: the wall and the first block hold the others back.
  Steps(kLeftKey, 5);
  EXPECT_EQ(game.BlocksOnTargets(), 4);
  Celebrate();
  ASSERT_EQ(game.LessonRoom, 2);

  // Room 3: a step left falls into a hole, undo climbs out, then four pushes right.
  Step(kLeftKey);
  EXPECT_EQ(game.PlayerDead, 1);
  Step(kUndoKey);
  Frame();
  EXPECT_EQ(game.PlayerDead, 0);
  Steps(kRightKey, 4);
  EXPECT_EQ(game.BlocksOnTargets(), 4);
  Celebrate();
  Frame();

  EXPECT_EQ(game.LessonRoom, -1);
  EXPECT_EQ(game.LessonState, MyGame::kLessonFinished);
  EXPECT_EQ(game.GameMode, 10);
  EXPECT_EQ(game.CurrentLevel, 1);
  EXPECT_EQ(game.StageIndex, 0) << "level 1 did not follow the lesson";
  EXPECT_EQ(game.Record(1).Progress, 0) << "a lesson room counted as a stage";
  EXPECT_EQ(game.StageRecords[0].Fewest, MyGame::kUnsolved);
}

TEST_F(Lesson, EscapeSkipsItAndLevelOneThenOpensStraightAway) {
  StartLevelOne();
  ASSERT_EQ(game.LessonRoom, 0);
  Release(kButton1Key);
  Frame();
  Press(kEscapeKey);
  Frame();
  EXPECT_EQ(game.LessonRoom, -1);
  EXPECT_EQ(game.LessonState, MyGame::kLessonSkipped);
  EXPECT_EQ(game.Paused, 0) << "the Escape that skipped also paused level 1";
  EXPECT_EQ(game.StageIndex, 0);
  EXPECT_EQ(game.GameMode, 10);

  // Back to the grid and level 1 again: no lesson.
  game.EndGame(-1);
  for (int i = 0; i < 1000 && game.GameMode != 0; ++i) Frame();
  ASSERT_EQ(game.MenuPage, 1);
  Press(kButton1Key);
  Frame();
  EXPECT_EQ(game.LessonRoom, -1);
  EXPECT_EQ(game.StageIndex, 0);
}

TEST_F(Lesson, HowToPlayOnTheTitleTeachesAndReturnsToTheTitle) {
  game.LessonState = MyGame::kLessonFinished;
  for (int i = 0; i < 4; ++i) Press(kDownKey);
  Press(kButton1Key);
  Frame();
  ASSERT_EQ(game.LessonRoom, 0);
  Press(kEscapeKey);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(game.GameMode, 0);
  EXPECT_EQ(game.MenuPage, 0);
  EXPECT_EQ(game.GameBreak, 0) << "the Escape that skipped also quit the title";
  EXPECT_EQ(game.LessonState, MyGame::kLessonFinished) << "skipping a replay forgot the finished lesson";
}

}  // namespace
