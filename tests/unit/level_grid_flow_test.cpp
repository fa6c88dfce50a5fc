// The level grid reached and left through the game's own update and state machine: "Start Game"
// on the title opens it, Button 1 there loads the selected level into play, and a finished level
// comes back to the grid where it was left.
#include <cstring>

#include "screen_driver.h"
#include "game_folder.h"

namespace {

class GridFlow : public ScreenDriver {
protected:
  // Returning from play queues a save: it goes to a folder of the test's own.
  GameFolder folder;

  void SetUp() override {
    ScreenDriver::SetUp();
    // Escape drives Start by default.
    game.SetKey(8, kEscapeKey);
    for (int& p : game.ProgressTable) p = 0;
    game.CurrentLevel = 0;
    // The lesson before level 1 has its own tests.
    game.LessonState = MyGame::kLessonFinished;
    game.RecordsPending = 0;
    Frame();
    Press(kButton1Key);  // "Start Game"
  }
  void TearDown() override {
    testing::internal::CaptureStdout();
    while (game.SavePending > 0) game.SaveBit();
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(GridFlow, StartGameOpensTheGridOnLevelOneAndButton1PlaysIt) {
  ASSERT_EQ(game.MenuPage, 1);
  Press(kButton1Key);
  EXPECT_EQ(game.GameMode, 10) << "the level was not loaded into play";
  EXPECT_EQ(game.CurrentLevel, 1);
  EXPECT_EQ(game.PointerStarted, 0);
  EXPECT_EQ(game.Settings[SettingId::kPlays], 1) << "levels started";
}

TEST_F(GridFlow, EscapeReturnsToTheTitleWithoutQuitting) {
  Press(kEscapeKey);
  EXPECT_EQ(game.MenuPage, 0);
  EXPECT_EQ(game.GameMode, 0);
  Frames(5);
  EXPECT_EQ(game.GameBreak, 0) << "the Escape that left the grid also quit the title";
}

TEST_F(GridFlow, AFinishedLevelReturnsToTheGridWhereItWasLeft) {
  game.Record(1).Progress = 1;
  Press(kRightKey);
  ASSERT_EQ(game.Settings[MyGame::kSelectedLevelSetting], 4);
  Press(kButton1Key);
  ASSERT_EQ(game.GameMode, 10);
  game.Record(4).Progress = 5;
  game.EndGame(3);
  // Frames run faster than real time here, so the banner's clock counts 0.3 per frame.
  for (int frame = 0; frame < 1000 && game.GameMode != 0; ++frame) Frame();
  EXPECT_EQ(game.GameMode, 0);
  EXPECT_EQ(game.MenuPage, 1);
  EXPECT_EQ(game.Settings[MyGame::kGridXSetting], 7);
  EXPECT_EQ(game.Settings[MyGame::kGridYSetting], 6);
  EXPECT_EQ(game.StagesCleared(), 5) << "one stage of level 1 and all four of level 4";
}

}  // namespace
