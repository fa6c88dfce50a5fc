// The options screen driven through its inputs without a window: each row edits its own setting
// within its range, the cursor and the list scroll stay in bounds, the pointer selects, activates
// and drags, and every way out returns to the screen below, queues a save and, for Back/Select
// only, starts a score exchange.
#include <string>
#include <vector>

#include "front_end_fixture.h"

namespace frontend_test {
namespace {

// Selectable rows, top to bottom.
enum Row { kBack, kSfx, kMusic, kName, kFullscreen, kMotion, kSpeed, kOverscan, kController, kInvertY, kDebug };
constexpr int kRows = 11;

class Options : public OverlayScreen {
 protected:
  void OpenAt(int row) {
    game.OptionCursor = 0;
    game.OptionScroll = 0;
    Open(1);
    for (int i = 0; i < row; ++i) Press(kKeyDown);
    ASSERT_EQ(game.OptionCursor, row);
  }
};

TEST_F(Options, RowsChangeTheirOwnSettingWithinItsRange) {
  struct Case {
    const char* what;
    int row;
    int id;
    int start;
    std::vector<int> keys;
    int expected;
  };
  const Case cases[] = {
      {"SFX Right", kSfx, 0, 7, {kKeyRight}, 8},
      {"SFX Left", kSfx, 0, 7, {kKeyLeft}, 6},
      {"SFX stops at 10", kSfx, 0, 9, {kKeyRight, kKeyRight, kKeyRight}, 10},
      {"SFX stops at 0", kSfx, 0, 1, {kKeyLeft, kKeyLeft}, 0},
      {"SFX confirm at 7 gives 0", kSfx, 0, 7, {kKeyZ}, 0},
      {"SFX confirm at 0 gives 10, not 7", kSfx, 0, 7, {kKeyZ, kKeyZ}, 10},
      {"Music Left", kMusic, 1, 7, {kKeyLeft}, 6},
      {"Music Enter at 3 gives 0", kMusic, 1, 3, {kKeyEnter}, 0},
      {"Music Button 2 at 0 gives 10", kMusic, 1, 0, {kKeyX}, 10},
      {"Overscan Right", kOverscan, 20, 0, {kKeyRight, kKeyRight}, 2},
      {"Overscan stops at 0", kOverscan, 20, 0, {kKeyLeft}, 0},
      {"Motion Reduction on", kMotion, 23, 0, {kKeyZ}, 1},
      {"Motion Reduction off again", kMotion, 23, 0, {kKeyZ, kKeyEnter}, 0},
      {"a stray value switches on", kMotion, 23, 5, {kKeyZ}, 1},
      {"Left does not flip a switch", kMotion, 23, 0, {kKeyLeft, kKeyRight}, 0},
      {"Invert Y on", kInvertY, 10, 0, {kKeyZ}, 1},
      {"Debug Stats on", kDebug, 22, 0, {kKeyZ}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    game.Settings[c.id] = c.start;
    OpenAt(c.row);
    for (int key : c.keys) Press(key);
    EXPECT_EQ(game.Settings[c.id], c.expected) << c.what;
    EXPECT_EQ(game.SubScreen, 1) << c.what;
    for (int id : {0, 1, 10, 20, 22, 23}) {
      if (id == c.id) continue;
      EXPECT_EQ(game.Settings[id], id <= 1 ? 7 : 0) << c.what << ": id " << id;
    }
  }
}

// Move Speed moves like its neighbours: Left and Right step and stop at the ends, confirm goes
// round; the speed lives in the play records file, never in the settings.
TEST_F(Options, MoveSpeedStepsWithLeftAndRightAndCyclesOnConfirmOutsideTheSettings) {
  constexpr int N = MyGame::kSpeedNormal, F = MyGame::kSpeedFast, I = MyGame::kSpeedInstant;
  // saved: the records file is due to be written.
  const struct { const char* what; int start; std::vector<int> keys; int expected; int saved; } cases[] = {
      {"Right steps", N, {kKeyRight}, F, 1},
      {"Right twice", N, {kKeyRight, kKeyRight}, I, 1},
      {"Right stops at Instant", I, {kKeyRight}, I, 0},
      {"Left steps", I, {kKeyLeft}, F, 1},
      {"Left stops at Normal", N, {kKeyLeft}, N, 0},
      {"confirm goes on", N, {kKeyZ}, F, 1},
      {"confirm goes round", I, {kKeyEnter}, N, 1},
      {"confirm three times comes back", F, {kKeyZ, kKeyZ, kKeyX}, F, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    game.MoveSpeed = c.start;
    game.RecordsSavePending = 0;
    OpenAt(kSpeed);
    int settings[MyGame::kSettings];
    memcpy(settings, game.Settings, sizeof settings);
    for (const int key : c.keys) Press(key);
    EXPECT_EQ(game.MoveSpeed, c.expected) << c.what;
    EXPECT_EQ(game.RecordsSavePending, c.saved) << c.what << ": the play records file keeps the speed";
    EXPECT_EQ(memcmp(settings, game.Settings, sizeof settings), 0) << c.what;
  }
}

TEST_F(Options, AHeldDirectionStepsASliderOnce) {
  OpenAt(kSfx);
  Key(kKeyRight, 1);
  Frames(20);
  EXPECT_EQ(game.Settings[SettingId::kSfxVolume], 8);
  Key(kKeyRight, 0);
  Frame();
  Press(kKeyRight);
  EXPECT_EQ(game.Settings[SettingId::kSfxVolume], 9);
}

TEST_F(Options, DebugStatsSwitchesTheOverlayAndFollowsF1) {
  constexpr int kKeyF1 = 290;
  OpenAt(kDebug);
  Press(kKeyZ);
  EXPECT_EQ(game.DebugMode, 1);
  Press(kKeyZ);
  EXPECT_EQ(game.DebugMode, 0);
  Press(kKeyF1);
  EXPECT_EQ(game.DebugMode, 1);
  EXPECT_EQ(game.Settings[SettingId::kDebugStats], 1);
  // Flipped by F1 while another screen was open, the switch still starts from the overlay.
  game.DebugMode = 0;
  Press(kKeyZ);
  EXPECT_EQ(game.DebugMode, 1);
}

TEST_F(Options, TheCursorStopsAtBothEndsOfTheRows) {
  Open(1);
  Press(kKeyUp);
  EXPECT_EQ(game.OptionCursor, 0);
  for (int i = 0; i < kRows + 5; ++i) Press(kKeyDown);
  EXPECT_EQ(game.OptionCursor, kRows - 1);
  EXPECT_EQ(game.OptionCount, kRows);
  // A held direction steps once.
  Key(kKeyUp, 1);
  Frames(30);
  EXPECT_EQ(game.OptionCursor, kRows - 2);
}

TEST_F(Options, TheListFollowsTheCursorSixteenUnitsAFrame) {
  OpenAt(kDebug);
  Frames(100);
  // The last row lies 1,204 units down the list; it settles within 80 of the bottom edge.
  EXPECT_EQ(game.OptionScroll, -688);
  const int before = game.OptionScroll;
  Frame();
  EXPECT_EQ(game.OptionScroll, before);
  for (int i = 0; i < kRows; ++i) Press(kKeyUp);
  Frames(100);
  EXPECT_EQ(game.OptionScroll, 16);  // Back, 64 units down, settles 80 from the top
}

TEST_F(Options, WaysOutReturnBelowAndSaveButOnlyBackSelectExchangesScores) {
  struct Case {
    const char* what;
    int row;
    int key;
    int exchanges;
  };
  const Case cases[] = {
      {"Back row", kBack, kKeyZ, 0},
      {"Escape", kMusic, kKeyEscape, 0},
      {"Back/Select", kController, kKeyBackspace, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    game.GameMode = 10;
    game.Paused = 1;
    game.OnlineScoresLoaded = 1;
    OpenAt(c.row);
    Press(c.key);
    EXPECT_EQ(game.SubScreen, 0) << c.what;
    EXPECT_EQ(game.GameMode, 10) << c.what;
    EXPECT_EQ(game.Paused, 1) << c.what;
    EXPECT_EQ(game.SavePending, 1) << c.what;
    EXPECT_EQ(ConnectRetry, c.exchanges) << c.what;
    EXPECT_EQ(game.OnlineScoresLoaded, 1 - c.exchanges) << c.what;
    // The screen below starts locked: the key that closed this one must be released first.
    EXPECT_EQ(game.KeyLatch[LatchCell::kTitleEscape], 1) << c.what;
  }
}

TEST_F(Options, ButtonRowsOpenTheirScreens) {
  struct Case {
    const char* what;
    int row;
    int screen;
  };
  const Case cases[] = {
      {"Online Name", kName, 4},
      {"Controller", kController, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    OpenAt(c.row);
    game.RedefineRow = 2;
    Press(kKeyZ);
    EXPECT_EQ(game.SubScreen, c.screen) << c.what;
    EXPECT_EQ(game.SavePending, 0) << c.what;
    if (c.screen == 4) {
      EXPECT_EQ(game.OptionCursor, 0) << c.what;
    } else {
      EXPECT_EQ(game.RedefineRow, -1) << c.what;
    }
  }
}

TEST_F(Options, EscapeThatFinishedTheNameEntryDoesNotCloseTheOptions) {
  OpenAt(kName);
  Press(kKeyZ);
  ASSERT_EQ(game.SubScreen, 4);
  Frame();
  Key(kKeyEscape, 1);
  Frames(10);
  EXPECT_EQ(game.SubScreen, 1);
  EXPECT_EQ(game.SavePending, 0);
  Key(kKeyEscape, 0);
  Frame();
  Press(kKeyEscape);
  EXPECT_EQ(game.SubScreen, 0);
  EXPECT_EQ(game.SavePending, 1);
}

// Where each row's centre is laid out before scrolling on an 800 x 600 canvas; a selected row
// lifts 8 units up and left.
constexpr float kRowY[kRows] = {64, 206, 292, 434, 576, 662, 748, 890, 976, 1118};

class OptionsPointer : public Options {
 protected:
  float RowY(int row, bool selected) {
    return kRowY[row] + float(game.OptionScroll) - (selected ? 8.0f : 0.0f);
  }
  // Slider markers: eleven, 320 / 11 apart, the last 160 right of the row's centre.
  static float MarkerX(int i, bool selected) {
    return (selected ? 392.0f : 400.0f) - 160 + 320.0f / 11 * float(i + 1);
  }
  void Click(float x, float y) {
    Pointer(x, y, 1);
    Frames(2);
    Pointer(x, y, 0);
    Frames(2);
  }
};

TEST_F(OptionsPointer, AClickSelectsASliderAndAPressOnItsMarkersSetsAndSlidesIt) {
  Open(1);
  Click(MarkerX(3, false), RowY(kSfx, false));
  EXPECT_EQ(game.OptionCursor, kSfx);
  EXPECT_EQ(game.Settings[SettingId::kSfxVolume], 7);
  const float y = RowY(kSfx, true);
  const int scroll = game.OptionScroll;
  Pointer(MarkerX(3, true), y, 1);
  Frame();
  EXPECT_EQ(game.Settings[SettingId::kSfxVolume], 3);
  for (int i = 4; i <= 9; ++i) {
    Pointer(MarkerX(i, true), y, 1);
    Frames(2);
    EXPECT_EQ(game.Settings[SettingId::kSfxVolume], i) << "sliding to marker " << i;
  }
  EXPECT_EQ(game.OptionScroll, scroll);  // sliding is no drag
}

TEST_F(OptionsPointer, AClickSelectsAButtonRowAndASecondClickActivatesIt) {
  Open(1);
  Click(400, RowY(kName, false));
  EXPECT_EQ(game.OptionCursor, kName);
  EXPECT_EQ(game.SubScreen, 1);
  Pointer(392, RowY(kName, true), 1);
  Frame();
  EXPECT_EQ(game.SubScreen, 4);
}

TEST_F(OptionsPointer, AClickOnASwitchSelectsItWithoutFlippingIt) {
  OpenAt(kFullscreen);
  Frames(30);
  Pointer(400, RowY(kMotion, false), 1);
  Frames(5);
  EXPECT_EQ(game.OptionCursor, kMotion);
  EXPECT_EQ(game.Settings[SettingId::kMotionReduction], 0);
  Pointer(400, RowY(kMotion, false), 0);
  Frames(2);
  Click(392, RowY(kMotion, true));
  EXPECT_EQ(game.Settings[SettingId::kMotionReduction], 1);
}

TEST_F(Options, PressingOnEmptySpaceDragsTheList) {
  OpenAt(kName);
  const int start = game.OptionScroll;
  Pointer(40, 300, 1);
  Frames(2);
  EXPECT_EQ(game.OptionScroll, start);  // the first frame of a drag moves nothing
  Pointer(40, 260, 1);
  Frame();
  EXPECT_EQ(game.OptionScroll, start - 40);
  Pointer(40, 250, 1);
  Frame();
  EXPECT_EQ(game.OptionScroll, start - 50);
  EXPECT_EQ(game.OptionCursor, kName);
  // Released, the list stays where it was dragged while the cursor row is on screen.
  Pointer(40, 250, 0);
  Frames(3);
  EXPECT_EQ(game.OptionScroll, start - 50);
}

}  // namespace
}  // namespace frontend_test
