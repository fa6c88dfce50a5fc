// The pause menu driven through the input tables: moving between its three buttons, what each
// does when confirmed or clicked, the debounce of a confirm held while pausing, and the button row
// sinking away when idle and coming back on activity.
#include "screen_driver.h"

namespace {

// Buttons by cursor.
constexpr int kQuit = 0, kResume = 1, kOptions = 2;

class Pause : public ScreenDriver {
protected:
  void SetUp() override {
    ScreenDriver::SetUp();
    // The icon sheet's 64-unit frames give the buttons their size.
    ASys.ImgPixels[MyGame::kImgIcons] = 64;
    game.PauseSlide = 0;
    game.PauseIdle = 0;
    Open();
  }
  // Pausing as play does it, then a frame with nothing held.
  void Open() {
    game.GameMode = 10;
    game.Paused = 1;
    game.PauseCursor = kResume;
    game.LockKeys();
    Frame();
  }
  // Where the buttons stand while the row is in view.
  float ButtonY() const { return 600 - 128 + float(game.PauseSlide); }
};

TEST_F(Pause, LeftAndRightMoveOneButtonPerPressAndWrap) {
  const struct { int key, cursor; } presses[] = {
      {kLeftKey, kQuit}, {kLeftKey, kOptions}, {kRightKey, kQuit}, {kRightKey, kResume},
      {kRightKey, kOptions}, {kRightKey, kQuit},
  };
  for (const auto& p : presses) {
    Press(p.key);
    EXPECT_EQ(game.PauseCursor, p.cursor);
  }
  Hold(kRightKey);
  Frames(40);
  EXPECT_EQ(game.PauseCursor, kResume) << "a held key moved more than once";
}

TEST_F(Pause, ConfirmActsOnTheSelectedButtonWithAnyConfirmKey) {
  const struct { int cursor, paused, subScreen, endKind; } buttons[] = {
      {kResume, 0, 0, 0},
      {kQuit, 0, 0, -1},
      {kOptions, 1, 1, 0},
  };
  for (int key : {kButton1Key, kButton2Key, kBackKey, kStartKey}) {
    for (const auto& b : buttons) {
      SetUp();
      game.PauseCursor = b.cursor;
      Hold(key);
      Frame();
      EXPECT_EQ(game.Paused, b.paused) << "button " << b.cursor << ", key " << key;
      EXPECT_EQ(game.SubScreen, b.subScreen) << "button " << b.cursor << ", key " << key;
      EXPECT_EQ(game.EndKind, b.endKind) << "button " << b.cursor << ", key " << key;
    }
  }
}

TEST_F(Pause, AConfirmHeldWhilePausingWaitsForItsRelease) {
  Hold(kButton1Key);
  Open();
  Frames(5);
  EXPECT_EQ(game.Paused, 1);
  Release(kButton1Key);
  Frame();
  Hold(kButton1Key);
  Frame();
  EXPECT_EQ(game.Paused, 0);
}

TEST_F(Pause, ClickingAButtonActsWithoutSelectingItFirst) {
  const struct { float x; int paused, subScreen, endKind; } buttons[] = {
      {200, 0, 0, -1},  // quit, at a quarter of the width
      {400, 0, 0, 0},   // resume, in the middle
      {600, 1, 1, 0},   // options, at three quarters
  };
  for (const auto& b : buttons) {
    SetUp();
    PointerAt(b.x + 20, ButtonY() - 20);
    PointerDown(1);
    Frame();
    EXPECT_EQ(game.Paused, b.paused) << "x " << b.x;
    EXPECT_EQ(game.SubScreen, b.subScreen) << "x " << b.x;
    EXPECT_EQ(game.EndKind, b.endKind) << "x " << b.x;
  }
}

TEST_F(Pause, TheIdleRowSinksAfter360FramesAndComesBackOnActivity) {
  Frames(358);
  EXPECT_EQ(game.PauseSlide, 0) << "the row moved before 360 idle frames";
  Frames(10);
  EXPECT_GT(game.PauseSlide, 0) << "the row did not start sinking";
  Frames(200);
  EXPECT_EQ(game.PauseSlide, 480) << "the row did not sink out of view";

  const struct { const char* what; bool pointer; } wakers[] = {{"pointer", true}, {"key", false}};
  for (const auto& w : wakers) {
    Frames(500);
    ASSERT_EQ(game.PauseSlide, 480);
    if (w.pointer)
      Click(20, 20);  // anywhere: no button there
    else
      Press(kRightKey);
    Frames(8);
    EXPECT_EQ(game.PauseSlide, 0) << w.what << " did not bring the row back";
    EXPECT_EQ(game.Paused, 1) << w.what;
  }
}

}  // namespace
