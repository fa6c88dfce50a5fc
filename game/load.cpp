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

// Reads the save file `name` into the settings and progress tables. A file cut short counts
// as damaged: a missing tail reads as no value, which its checksums would take for anything.
MyGame::SaveFileCheck MyGame::LoadSaveFile(const string& name) {
  SaveFileCheck check;
  std::vector<unsigned char> bytes;
  check.Read = ReadSaveBytesOf(name, bytes);
  if (!check.Read) return check;
  const SaveRead read = ReadSaveBytes(bytes, GameNum, Settings, ProgressTable);
  check.Failed = read.Failed;
  check.Short = read.Short;
  check.Writer = read.Writer;
  if (read.Short) {
    Debuglog(fstr("'%s' is cut short: %i bytes of %i", name.c_str(), int(bytes.size()), kSaveFileBytes));
  } else if (read.Failed) {
    Debuglog("Checksum Error");
  }
  return check;
}

bool MyGame::ReadSaveBytesOf(const string& name, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (!ReadFile(name)) return false;
  const long size = std::min<long>(FileSize(), kSaveFileBytes);
  bytes.reserve(size_t(std::max(0L, size)));
  for (long i = 0; i < size; i++) {
    const int b = ReadByte();
    if (b == EOF) break;
    bytes.push_back(static_cast<unsigned char>(b));
  }
  CloseFile();
  return true;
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
  const SaveFileCheck found = LoadSaveFile(SaveFileName());
  // A damaged or missing save gives way to the last good copy of it.
  const SaveFileCheck good = found.Read && !found.Failed ? SaveFileCheck{} : LoadLastGoodCopy();
  const SaveFileCheck& save = good.Read ? good : found;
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
  if (found.Read && found.Failed) {
    KeepUntiedSaveFile(found.Short ? "is cut short" : "failed its checksums");
  } else if (save.Read && save.Writer != IdentityAt(Settings, kUserDate)) {
    // Sound progress of another user (a settings file from another profile): it is played on
    // under the settings file's user, and the file as it was is kept.
    KeepUntiedSaveFile("was written for another user ID");
  }
  SaveDamaged = found.Read && found.Failed;
  ProgressMend = good.Read ? kMendFromCopy : found.Read && !found.Failed ? kMendNone : kMendFromRecords;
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
