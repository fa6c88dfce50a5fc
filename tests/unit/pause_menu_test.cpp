// The pause menu driven through the input tables: moving between its three buttons, what each
// does when confirmed or clicked, Escape and the pad's Back resuming whatever is selected, the
// debounce of a confirm held while pausing, and the button row staying in view when idle.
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
  // Where the buttons stand.
  float ButtonY() const { return 600 - 128; }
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

TEST_F(Pause, Button1ConfirmsTheSelectedButton) {
  const struct { int cursor, paused, subScreen, endKind; } buttons[] = {
      {kResume, 0, 0, 0},
      {kQuit, 0, 0, -1},
      {kOptions, 1, 1, 0},
  };
  for (int key : {kButton1Key}) {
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

// Escape used to confirm the selected button: on the quit button it left the level.
TEST_F(Pause, EscapeStartAndBackResumeWhicheverButtonIsSelected) {
  for (int key : {kEscapeKey, kStartKey, kBackKey}) {
    for (int cursor : {kQuit, kResume, kOptions}) {
      SetUp();
      game.PauseCursor = cursor;
      Hold(key);
      Frame();
      EXPECT_EQ(game.Paused, 0) << "button " << cursor << ", key " << key;
      EXPECT_EQ(game.SubScreen, 0) << "button " << cursor << ", key " << key;
      EXPECT_EQ(game.EndKind, 0) << "button " << cursor << ", key " << key;
    }
  }
}

TEST_F(Pause, AnEscapeHeldWhilePausingResumesOnlyOnceReleasedAndPressedAgain) {
  Hold(kEscapeKey);
  Open();
  Frames(5);
  EXPECT_EQ(game.Paused, 1);
  Release(kEscapeKey);
  Frame();
  Hold(kEscapeKey);
  Frame();
  EXPECT_EQ(game.Paused, 0);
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

// The row used to sink out of view after six idle seconds.
TEST_F(Pause, TheRowStaysInViewWhenIdle) {
  Frames(1000);
  PointerAt(200 + 20, ButtonY() - 20);
  PointerDown(1);
  Frame();
  EXPECT_EQ(game.EndKind, -1) << "the quit button was not where it stands";
}

}  // namespace
