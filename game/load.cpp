// Loading the settings file and the save file at start-up, over the defaults that launch has
// already set. Whatever a file does not supply keeps its default; a progress group whose
// checksum fails clears the scoreboard but never the settings or the key bindings. A settings
// file lost or damaged gets its user back from the save file, and a save file the game cannot
// tie to the current user is copied aside before anything writes over it.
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

// Reads the save file. Its checksums are worked out with the identity it was written for, its
// own copy of it when that copy holds, so they do not depend on the settings file.
MyGame::SaveFileCheck MyGame::LoadSaveFile() {
  SaveFileCheck check;
  if (!ReadFile(SaveFileName())) return check;
  check.Read = true;
  // A short file reads as no-value past its end: those entries keep what they had.
  for (int id = kSettingsInFile; id < kSettings; id++) {
    const int v = ReadInt();
    if (v > kNoValue) Settings[id] = v;
  }
  ReadInt();  // the block checksum, which is not verified
  check.Writer = SavedIdentity(Settings);
  if (check.Writer.Empty()) check.Writer = IdentityAt(Settings, kUserDate);
  const Coefficients k = CoefficientsFor(check.Writer.Date, check.Writer.Time, GameNum);
  int groups = 0;
  int running = 0;
  FileSeek(kProgressAt);
  for (int i = 0; i < kProgressInts; i++) {
    const int v = ReadInt();
    if (v > kNoValue) ProgressTable[i] = v;
    running = FoldGroup(running, k, GameNum, i, v);
    if (!EndsGroup(i)) continue;
    const int stored = ReadInt();
    if (stored != running && stored != kNoValue && !check.Failed) {
      check.Failed = true;
      Debuglog("Checksum Error");
    }
    FileSeek(kFirstGroupAt + kGroupBytes * groups);
    groups += 1;
    running = 0;
  }
  ReadInt();  // the final checksum, which is not verified
  return check;
}

// A save file that cannot be tied to the current user (its checksums failed, or it was written
// for another user) is about to be written over by the start-up save: a dated copy of it is kept
// first, and if none can be made the file is not written over in this run.
void MyGame::KeepUntiedSaveFile(const char* reason) {
  const string copy = KeepDatedCopy(SaveFileName());
  HoldSaveFile = copy.empty();
  if (HoldSaveFile) {
    Debuglog(fstr("'%s' %s and no copy of it could be kept: it is not written over",
                  SaveFileName().c_str(), reason));
  } else {
    Debuglog(fstr("'%s' %s: kept as '%s'", SaveFileName().c_str(), reason, copy.c_str()));
  }
}

void MyGame::Load() {
  NameCheckDone = 0;
  NameFromTitle = 1;
  HoldSaveFile = 0;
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
  const SaveFileCheck save = LoadSaveFile();
  CloseFile();
  // A lost or damaged settings file costs the settings, never the user: the save file keeps
  // its own copy of the identity.
  const Identity saved = save.Read ? SavedIdentity(Settings) : Identity{};
  if (IdentityAt(Settings, kUserDate).Empty() && !saved.Empty()) {
    Settings[kUserDate] = saved.Date;
    Settings[kUserTime] = saved.Time;
    Settings[kUserRand] = saved.Rand;
    Settings[kUserCheck] = SettingsUserCheck(date, time, rand);
    Debuglog("User ID taken from the save file");
  }
  if (date == 0 && time == 0 && rand == 0) {
    Debuglog("Reset User");
    NewUser();
  }
  if (save.Read && save.Failed) {
    KeepUntiedSaveFile("failed its checksums");
  } else if (save.Read && save.Writer != IdentityAt(Settings, kUserDate)) {
    // Sound progress of another user (a settings file from another profile): it is played on
    // under the settings file's user, and the file as it was is kept.
    KeepUntiedSaveFile("was written for another user ID");
  }
  if (save.Failed) {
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
