// Loading the settings file and the save file at start-up, over the defaults that launch has
// already set. Whatever a file does not supply keeps its default; a progress group whose
// checksum fails clears the scoreboard but never the settings or the key bindings.
#include <cstdio>
#include <cstring>

#include <algorithm>

#include "MyGame.h"
#include "save_format.h"
#include "setting_ranges.h"

using namespace SaveFormat;

// Stored values are taken only within what the game itself can set: an overscan of 100 turns
// the picture inside out, and a slider or counter at 2^31 - 1 overflows at its next step.
static void ClampLoadedValues(MyGame& game) {
  for (const SettingRanges::Range& r : SettingRanges::kRanges)
    game.Settings[r.Id] = std::clamp(game.Settings[r.Id], r.Min, r.Max);
  for (int level = 0; level < MyGame::kLevelRecordCount; ++level) {
    int& progress = game.Record(level).Progress;
    progress = std::clamp(progress, 0, MyGame::kLevelComplete);
  }
  // The total the grid shows and the score record sends follows the levels as clamped.
  game.CountStagesCleared();
}

// Reads the settings and the key bindings. Pushing all 64 slots of a virtual key in order
// leaves exactly its 16 newest, so the binding table comes back as it was saved.
void MyGame::LoadSettingsFile() {
  if (!ReadFile(kSettingsFile)) return;
  for (int id = 0; id < kSettingsInFile; id++) {
    const int v = ReadInt();
    if (v > kNoValue) Settings[id] = v;
  }
  for (int key = 0; key < kVirtualKeys; key++) {
    for (int slot = 0; slot < kBindingSlots; slot++) {
      const int v = ReadInt();
      if (v > kNoValue) SetKey(key, v);
    }
  }
  CloseFile();
}

// Reads the save file; returns 1 when a group checksum failed.
int MyGame::LoadSaveFile() {
  if (!ReadFile(SaveFileName())) return 0;
  // A short file reads as no-value past its end: those entries keep what they had.
  for (int id = kSettingsInFile; id < kSettings; id++) {
    const int v = ReadInt();
    if (v > kNoValue) Settings[id] = v;
  }
  ReadInt();  // the block checksum, which is not verified
  const Coefficients k = CoefficientsFor(Settings[kUserDate], Settings[kUserTime], GameNum);
  int failed = 0;
  int groups = 0;
  int running = 0;
  FileSeek(kProgressAt);
  for (int i = 0; i < kProgressInts; i++) {
    const int v = ReadInt();
    if (v > kNoValue) ProgressTable[i] = v;
    running = FoldGroup(running, k, GameNum, i, v);
    if (!EndsGroup(i)) continue;
    const int stored = ReadInt();
    if (stored != running && stored != kNoValue && !failed) {
      failed = 1;
      Debuglog("Checksum Error");
    }
    FileSeek(kFirstGroupAt + kGroupBytes * groups);
    groups += 1;
    running = 0;
  }
  ReadInt();  // the final checksum, which is not verified
  return failed;
}

void MyGame::Load() {
  NameCheckDone = 0;
  NameFromTitle = 1;
  Debuglog("Load Settings");
  LoadSettingsFile();
  const int& date = Settings[kUserDate];
  const int& time = Settings[kUserTime];
  const int& rand = Settings[kUserRand];
  if (Settings[kUserCheck] != SettingsUserCheck(date, time, rand)) {
    printf("A");
    Settings[kUserDate] = Settings[kUserTime] = Settings[kUserRand] = 0;
  }
  Debuglog("Load Scores");
  const int checksumFailed = LoadSaveFile();
  CloseFile();
  if (date == 0 && time == 0 && rand == 0) {
    Debuglog("Reset User");
    NewUser();
  }
  if (checksumFailed) {
    Debuglog("Clearing Scoreboard");
    for (int id = kSettingsInFile; id < kSettings; id++) Settings[id] = 0;
    memset(ProgressTable, 0, sizeof ProgressTable);
  }
  // The save file's copy of the identity always follows the settings file's.
  Settings[kSavedUserDate] = date;
  Settings[kSavedUserTime] = time;
  Settings[kSavedUserRand] = rand;
  Settings[kSavedUserCheck] = SaveUserCheck(date, time, rand);
  if (Settings[SettingId::kSelectedLevel] == 0) Settings[SettingId::kSelectedLevel] = 1;
  ClampLoadedValues(*this);
  Debuglog(fstr("User ID '%s'", UserIdText().c_str()));
}
