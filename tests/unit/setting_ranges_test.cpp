// Stored settings and progress outside what the game can set itself, as a damaged or hand-edited
// file holds them: the loader brings each into its range (an overscan of 100 or 150, a value of
// 2^31 - 1), keeps values in range as they are, and the play counter stops at its largest value.
// The files are written by the game's own saver, so their layout is the one the game keeps.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "setting_ranges.h"
#include "temp_folder.h"

namespace {

using namespace SettingRanges;

class StoredRanges : public ::testing::Test {
protected:
  void SetUp() override {
    snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", Dir.Path.c_str());
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.SetKeyword(ScoreProtocol::kKeyword);
    Game.SetTitle("Plintor 2");
    Defaults();
    testing::internal::CaptureStdout();
    Game.Load();  // a user identity, so the saved progress passes its checksums
    testing::internal::GetCapturedStdout();
  }
  void Defaults() {
    memset(Game.Settings, 0, sizeof Game.Settings);
    memset(Game.ProgressTable, 0, sizeof Game.ProgressTable);
    Game.SavePending = 0;
  }
  void SaveThenLoad() {
    Game.Save();
    while (Game.SavePending != 0) Game.SaveBit();
    const int date = Game.Settings[SettingId::kUserDate], time = Game.Settings[SettingId::kUserTime];
    const int rand = Game.Settings[SettingId::kUserRand], check = Game.Settings[SettingId::kUserCheck];
    Defaults();
    testing::internal::CaptureStdout();
    Game.Load();
    Log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Game.Settings[SettingId::kUserDate], date);
    EXPECT_EQ(Game.Settings[SettingId::kUserTime], time);
    EXPECT_EQ(Game.Settings[SettingId::kUserRand], rand);
    EXPECT_EQ(Game.Settings[SettingId::kUserCheck], check);
  }

  TempFolder Dir;
  MyGame& Game = ThisGame;
  std::string Log;
};

TEST_F(StoredRanges, EachStoredSettingIsClampedToItsRange) {
  struct Case {
    const char* what;
    int id, stored, loaded;
  };
  const Case cases[] = {
      {"overscan 100", kOverscanId, 100, kOverscanSteps},
      {"overscan 150", kOverscanId, 150, kOverscanSteps},
      {"sfx volume 2^31 - 1", kSfxVolumeId, INT_MAX, kVolumeSteps},
      {"music volume below 0", kMusicVolumeId, -3, 0},
      {"invert Y 7", kInvertYId, 7, 1},
      {"debug stats -1", kDebugStatsId, -1, 0},
      {"motion reduction 2^31 - 1", kMotionReductionId, INT_MAX, 1},
      {"plays below 0", kPlaysId, -5, 0},
      {"plays 2^31 - 1", kPlaysId, INT_MAX, INT_MAX},
      {"grid column 2^31 - 1", MyGame::kGridXSetting, INT_MAX, MyGame::kGridColumns},
      {"grid row below 0", MyGame::kGridYSetting, -1, 0},
      {"overscan in range", kOverscanId, 7, 7},
      {"plays in range", kPlaysId, 41, 41},
      {"grid column in range", MyGame::kGridXSetting, 3, 3},
  };
  for (const Case& c : cases) {
    Game.Settings[c.id] = c.stored;
    SaveThenLoad();
    EXPECT_EQ(Game.Settings[c.id], c.loaded) << c.what;
  }
}

TEST_F(StoredRanges, LevelProgressIsClampedAndCheckedProgressSurvives) {
  struct Case {
    int level, stored, loaded;
  };
  constexpr int kComplete = MyGame::kLevelComplete;
  const Case cases[] = {
      {1, INT_MAX, kComplete}, {2, -7, 0}, {3, 6, kComplete}, {4, 3, 3}, {5, kComplete, kComplete}};
  for (const Case& c : cases) Game.Record(c.level).Progress = c.stored;
  SaveThenLoad();
  EXPECT_EQ(Log.find("Checksum Error"), std::string::npos) << Log;
  int total = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Game.Record(c.level).Progress, c.loaded) << "level " << c.level;
    total += MyGame::LevelPoints(c.loaded);
  }
  // The stored total (none here) gives way to the total of the levels as loaded.
  EXPECT_EQ(Game.StagesCleared(), total);
}

TEST_F(StoredRanges, ThePlayCounterStopsAtItsLargestValue) {
  Game.Settings[kPlaysId] = INT_MAX - 1;
  Game.CurrentLevel = 1;
  for (int start = 0; start < 3; ++start) Game.LoadGame();
  EXPECT_EQ(Game.Settings[kPlaysId], INT_MAX);
}

}  // namespace
