// The game shell without a window: frame timing, the base directory, the state machine's
// dispatch and the end-of-play banner with its once-per-run name offer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MyGame.h"

TEST(FrameScale, ElapsedTimeIsClampedTo5To128Milliseconds) {
  const struct { int ms; float scale; } cases[] = {
      {1000, 7.68f}, {128, 7.68f}, {16, 0.96f}, {1, 0.3f}, {0, 0.3f}, {-50, 0.3f}, {50, 3.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(MyGame::FrameScaleFor(c.ms), c.scale, 1e-5) << c.ms;
}

namespace {

// ThisGame is the one game object, as in the program; each test starts it from a known state.
struct Shell : testing::Test {
  MyGame& game = ThisGame;
  void SetUp() override {
    game.GameMode = 0;
    game.SubScreen = 0;
    game.MenuPage = 0;
    game.EndKind = game.EndBanner = 0;
    game.EndTimer = 0;
    game.FrameScale = 1;
    game.NameFromTitle = 1;
    game.NameCheckDone = 0;
    for (int& s : game.Settings) s = 0;
    for (int& p : game.ProgressTable) p = 0;
  }
  // Runs banner steps until the banner is gone; returns how many it took.
  int RunBannerOut(int limit = 1000) {
    int steps = 0;
    while (steps < limit && (game.EndKind != 0 || game.EndTimer > 0)) {
      game.EndBannerStep();
      if (game.GameMode == 1) game.LoadMenu();
      ++steps;
    }
    return steps;
  }
};

TEST(BaseDir, IsThePartBeforeTheLastSeparatorOrDot) {
  TOLVCore core;
  const struct { std::string path, dir; } cases[] = {
      {"/opt/game/run", "/opt/game"},
      {"run", "."},
      {"", "."},
      {"C:\\Games\\Plintor\\plintor2.exe", "C:\\Games\\Plintor"},
      {"/mixed\\dir/bin\\game", "/mixed\\dir/bin"},
      {"/plintor2", ""},
  };
  for (const auto& c : cases) {
    core.SetBaseDir(c.path.c_str());
    EXPECT_EQ(std::string(core.BaseDir), c.dir) << c.path;
  }
}

TEST(BaseDir, AnOverlongPathIsCutToTheBufferNeverWrittenPastIt) {
  TOLVCore core;
  const std::string path = "/" + std::string(3 * TOLVCore::kBaseDirSize, 'd') + "/game";
  core.SetBaseDir(path.c_str());
  EXPECT_EQ(std::string(core.BaseDir).size(), size_t(TOLVCore::kBaseDirSize - 1));
}

TEST_F(Shell, TheBannerHoldsAboutTwoSecondsThenLeavesPlayForTheMenus) {
  game.GameMode = 10;
  game.EndGame(3);
  for (int frame = 1; frame <= 120; ++frame) {
    game.EndBannerStep();
    ASSERT_EQ(game.GameMode, 10) << "left play early, at frame " << frame;
  }
  game.EndBannerStep();
  EXPECT_EQ(game.GameMode, 1);
  game.LoadMenu();
  EXPECT_EQ(game.GameMode, 0);
  EXPECT_EQ(game.EndKind, 0);
  EXPECT_GT(game.EndTimer, 120);
}

TEST_F(Shell, RepeatedEndGameCallsDoNotRestartTheBanner) {
  game.EndGame(3);
  for (int i = 0; i < 30; ++i) game.EndBannerStep();
  game.EndGame(-1);
  EXPECT_EQ(game.EndBanner, 3);
  EXPECT_FLOAT_EQ(game.EndTimer, 30);
}

TEST_F(Shell, TheBannerClockRunsOnRealTimeNotFrames) {
  game.GameMode = 10;
  game.EndGame(-1);
  game.FrameScale = MyGame::FrameScaleFor(1000);  // a long stall counts as 7.68 frames
  int steps = 0;
  while (game.GameMode == 10 && steps < 100) {
    game.EndBannerStep();
    ++steps;
  }
  EXPECT_EQ(steps, 16);
}

TEST_F(Shell, ThePlayerWithoutANameIsOfferedTheNameEntryOncePerRun) {
  game.EndGame(3);
  RunBannerOut();
  EXPECT_EQ(game.SubScreen, 4);
  EXPECT_EQ(game.NameCheckDone, 1);
  game.SubScreen = 0;
  game.EndGame(-1);
  RunBannerOut();
  EXPECT_EQ(game.SubScreen, 0) << "the offer came a second time";
}

TEST_F(Shell, APlayerWithANameIsNotOfferedTheNameEntry) {
  game.Settings[SettingId::kName] = 12;  // "A" in the first name slot
  EXPECT_EQ(game.ShowName(), "A           ");
  game.EndGame(3);
  RunBannerOut();
  EXPECT_EQ(game.SubScreen, 0);
  EXPECT_EQ(game.NameFromTitle, 0);
  EXPECT_EQ(game.NameCheckDone, 1);
}

TEST_F(Shell, LeavingPlayTotalsThePointsOfEveryLevel) {
  const struct { int level, progress; } records[] = {{0, 1}, {1, 5}, {2, 3}, {145, 4}, {146, 5}};
  for (const auto& r : records) game.Record(r.level).Progress = r.progress;
  game.GameMode = 1;
  game.LoadMenu();
  // Level 146 lies outside the grid's records and is not counted.
  EXPECT_EQ(game.StagesCleared(), 1 + 4 + 3 + 4);
  EXPECT_EQ(game.ProgressTable[20], game.StagesCleared());
  EXPECT_EQ(game.SavePending, 1);
}

TEST_F(Shell, AnOverlayScreenFreezesPlayAndThePauseMenu) {
  game.GameMode = 10;
  game.Paused = 0;
  game.SubScreen = 1;
  game.EndGame(3);
  const float before = game.EndTimer;
  game.LoopTarget();
  EXPECT_EQ(game.GameMode, 10);
  EXPECT_EQ(game.EndTimer, before);
}

}  // namespace

namespace {

TEST(Pacing, DeadlinesKeepTheCadenceAndReBaseOnlyWhenMoreThanAFrameLate) {
  const struct { int deadline, now, next; } cases[] = {
      {1000, 1000, 1016},  // on time
      {1000, 1005, 1016},  // a little late: the cadence holds, the lateness is not carried on
      {1000, 1016, 1016},  // a whole frame late: still on the cadence, and due again at once
      {1000, 1017, 1033},  // more than a frame late: re-based on now, no burst of catch-up frames
      {1000, 6000, 6016},  // a long stall
      {6000, 1000, 1016},  // a stale deadline far ahead
      // Across the pacing clock's wrap after 24.8 days.
      {INT32_MAX - 5, INT32_MAX, INT32_MIN + 10},
      {INT32_MAX - 5, INT32_MIN + 2, INT32_MIN + 10},
      {INT32_MAX - 5, INT32_MIN + 100, INT32_MIN + 116},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MyGame::NextDeadline(c.deadline, c.now, MyGame::kFocusedTickMs), c.next)
        << c.deadline << " at " << c.now;
}

TEST(Pacing, WhileLoadingLatenessIsMadeUpByTheNextDeadlines) {
  const struct { int deadline, now, next; } cases[] = {
      {1000, 1005, 1016},
      {1000, 1080, 1016},  // a slow step: the next ones come at once until the cadence is back
      {1000, 1000 + MyGame::kLoaderCatchUpMs, 1016},
      {1000, 1001 + MyGame::kLoaderCatchUpMs, 1017 + MyGame::kLoaderCatchUpMs},  // a stall: re-based
      {6000, 1000, 1016},  // a stale deadline far ahead
  };
  for (const auto& c : cases)
    EXPECT_EQ(MyGame::NextDeadline(c.deadline, c.now, MyGame::kFocusedTickMs, MyGame::kLoaderCatchUpMs), c.next)
        << c.deadline << " at " << c.now;
}

TEST(Pacing, ADeadlineIsDueWhenReachedOrWhenFurtherAheadThanOneInterval) {
  const struct { int deadline, now, due; } cases[] = {
      {1000, 999, 0}, {1000, 1000, 1}, {1000, 1200, 1},
      {1016, 1000, 0},  // one interval ahead: the normal wait
      {6000, 1000, 1},  // a stale deadline from a clock that was set back: never wait for it
      {INT32_MIN + 4, INT32_MAX - 5, 0},  // ahead across the wrap
      {INT32_MAX - 5, INT32_MIN + 2, 1},  // passed across the wrap
  };
  for (const auto& c : cases)
    EXPECT_EQ(MyGame::Due(c.deadline, c.now, MyGame::kFocusedTickMs), c.due)
        << c.deadline << " at " << c.now;
}

TEST(Pacing, ThePacingClockIsMonotonicAndSleepsEndOnTheirDeadline) {
  const int start = MyGame::PaceMills();
  MyGame::RestUntil(start + 20);
  const int woke = MyGame::PaceMills();
  EXPECT_GE(woke, start + 20);
  MyGame::RestUntil(woke - 5);  // a deadline already passed returns at once
  EXPECT_LT(MyGame::PaceMills() - woke, 500) << "slept for a deadline already passed";
}

// The paced loop against the real clock, without a window.
struct PacedLoop : testing::Test {
  MyGame& game = ThisGame;
  void SetUp() override {
    game.Active = 1;
    game.LoadTo = 0;
    game.Paused = 0;
    game.ScoreSyncPending = -1;  // the title's once-per-run score exchange is not under test
  }
};

TEST_F(PacedLoop, ADeadlineFiveSecondsAheadDoesNotStallUpdates) {
  game.NextUpdate = game.NextRender = MyGame::PaceMills() + 5000;
  // No clock reading: a test that starts within a millisecond of the process reads 0.
  const int tick = -1;
  game.ThisTick = tick;
  game.KeepAlive();
  EXPECT_NE(game.ThisTick, tick) << "the update waited for a stale deadline";
  EXPECT_LE(game.NextUpdate, MyGame::PaceMills() + MyGame::kFocusedTickMs);
}

TEST_F(PacedLoop, APassSleepsUntilTheNearerDeadlineInsteadOfSpinning) {
  // A deadline more than an interval ahead counts as stale, so these are close; a pass that a
  // busy machine starts only after them shows nothing, and the case is tried again.
  for (int attempt = 1; attempt <= 5; attempt++) {
    const int deadline = MyGame::PaceMills() + 14;
    game.NextUpdate = deadline;
    game.NextRender = deadline + 2;
    const int tick = game.ThisTick;
    game.KeepAlive();
    if (game.ThisTick != tick && MyGame::PaceMills() > deadline + 2) continue;
    EXPECT_EQ(game.ThisTick, tick) << "updated before its deadline";
    EXPECT_GE(MyGame::PaceMills(), deadline);
    game.KeepAlive();
    EXPECT_NE(game.ThisTick, tick) << "the deadline passed without an update";
    // A pass more than an interval late re-bases the cadence; an update on time keeps it.
    if (MyGame::PaceMills() < deadline + MyGame::kFocusedTickMs) {
      EXPECT_EQ(game.NextUpdate, deadline + MyGame::kFocusedTickMs);
    }
    return;
  }
  GTEST_SKIP() << "the machine was too busy to start a pass before a deadline 14 ms ahead";
}

TEST_F(PacedLoop, WithoutFocusTheGameIsNotUpdatedAndTheLoopSleeps) {
  game.Active = -1;
  game.NextUpdate = game.NextRender = MyGame::PaceMills() - 1;
  const int tick = game.ThisTick;
  const int start = MyGame::PaceMills();
  game.KeepAlive();
  EXPECT_EQ(game.ThisTick, tick) << "an unfocused pass ran an update";
  game.KeepAlive();
  EXPECT_EQ(game.ThisTick, tick) << "an unfocused pass ran an update";
  EXPECT_GE(MyGame::PaceMills() - start, MyGame::kUnfocusedTickMs - 1);
}

TEST_F(PacedLoop, ALateLoaderStepIsMadeUpAndALateGameFrameIsNot) {
  for (const int loadTo : {5, 0}) {
    game.LoadTo = loadTo;  // 5: an empty step, nothing is read from disk
    const int deadline = MyGame::PaceMills() - 100;
    game.NextUpdate = deadline;
    game.NextRender = MyGame::PaceMills() + MyGame::kFocusedTickMs;
    game.KeepAlive();
    if (loadTo > 0)
      EXPECT_EQ(game.NextUpdate, deadline + MyGame::kFocusedTickMs) << "the loader lost the time";
    else
      EXPECT_GT(game.NextUpdate, deadline + 100) << "a game frame late by 100 ms started a burst";
  }
  game.LoadTo = 0;
}

TEST_F(PacedLoop, ALoaderBehindItsStepsDrawsOnlyOnceCaughtUp) {
  game.LoadTo = 5;  // empty steps: nothing is read from disk
  const int now = MyGame::PaceMills();
  game.NextUpdate = now - 100;
  game.NextRender = now - 1;
  game.KeepAlive();
  EXPECT_EQ(game.NextRender, now - 1) << "drew a step it was making up";
  game.NextUpdate = MyGame::PaceMills() + MyGame::kFocusedTickMs;
  game.KeepAlive();
  EXPECT_NE(game.NextRender, now - 1) << "did not draw once caught up";
  game.LoadTo = 0;
}

TEST_F(PacedLoop, TheLoaderKeepsItsPaceWithoutFocus) {
  game.Active = -1;
  game.LoadTo = 5;  // an empty step: nothing is read from disk
  game.NextUpdate = game.NextRender = MyGame::PaceMills();
  game.KeepAlive();
  EXPECT_EQ(game.LoadTo, 6);
  EXPECT_LE(game.NextUpdate, MyGame::PaceMills() + MyGame::kFocusedTickMs);
  game.LoadTo = 0;
}

}  // namespace
