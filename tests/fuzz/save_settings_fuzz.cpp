// The settings file and the save file as the loader finds them on disk: the input's first 4,496
// bytes are Settings.sav and the rest, if any, the save file. After loading, every ranged value
// must be in its range; saving and loading again must give back exactly the state loaded.
#include <dirent.h>

#include <cstring>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "TOLVSys.h"
#include "fuzz_support.h"
#include "save_format.h"
#include "setting_ranges.h"

using namespace SaveFormat;

struct GameState {
  std::vector<int> Settings, Progress, Bindings;
  bool operator==(const GameState& o) const {
    return Settings == o.Settings && Progress == o.Progress && Bindings == o.Bindings;
  }
};

static GameState Snapshot(MyGame& game) {
  GameState s;
  s.Settings.assign(game.Settings, game.Settings + MyGame::kSettings);
  s.Progress.assign(game.ProgressTable, game.ProgressTable + MyGame::kProgressInts);
  for (int key = 0; key < kVirtualKeys; key++)
    for (int slot = 0; slot < kBindingSlots; slot++) s.Bindings.push_back(game.KeyValue(key, slot));
  return s;
}

// What launch sets before it loads.
static void LaunchDefaults(MyGame& game) {
  memset(game.Settings, 0, sizeof game.Settings);
  game.Settings[SettingRanges::kSfxVolumeId] = game.Settings[SettingRanges::kMusicVolumeId] = 7;
  game.Settings[MyGame::kSelectedLevelSetting] = 2;
  memset(game.ProgressTable, 0, sizeof game.ProgressTable);
  game.FlushKeys();
  game.KeyDefaults();
  game.SavePending = 0;
  game.SaveChecksum = 0;
}

static void CheckRanges(MyGame& game) {
  for (const SettingRanges::Range& r : SettingRanges::kRanges)
    FUZZ_CHECK(game.Settings[r.Id] >= r.Min && game.Settings[r.Id] <= r.Max);
  for (int level = 0; level < MyGame::kLevelRecordCount; ++level) {
    const int progress = game.Record(level).Progress;
    FUZZ_CHECK(progress >= 0 && progress <= MyGame::kLevelComplete);
  }
}

static void SaveAll(MyGame& game) {
  game.Save();
  while (game.SavePending > 0) {
    ASys.DrawTo = 0;
    game.SaveBit();
  }
}

// A save file the loader cannot tie to its user is copied aside as "<name>.<date>_<time>"; most
// inputs are such files, and their copies would fill the folder (and, past a hundred a second,
// leave the loader unable to keep one, so that it holds the save file back).
static void RemoveKeptCopies(const std::string& saveFile) {
  const std::string folder = Scratch().Path;
  const std::string prefix = saveFile.substr(folder.size() + 1) + ".";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      remove((folder + "/" + entry->d_name).c_str());
  }
  closedir(dir);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MyGame& game = ThisGame;
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", Scratch().Path.c_str());
  game.GameNum = ScoreProtocol::kGameNumber;
  game.SetKeyword(ScoreProtocol::kKeyword);
  game.SetTitle("Plintor 2");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MyGame& game = ThisGame;
  FuzzBytes in(data, size);
  WriteWholeFile(Scratch() / kSettingsFile, in.Text(kSettingsFileBytes));
  const std::string saveFile = Scratch() / game.SaveFileName();
  if (in.Left() > 0) {
    WriteWholeFile(saveFile, in.Rest());
  } else {
    remove(saveFile.c_str());
  }
  LaunchDefaults(game);
  game.Load();
  RemoveKeptCopies(saveFile);
  CheckRanges(game);
  const GameState loaded = Snapshot(game);
  SaveAll(game);
  FUZZ_CHECK(ReadWholeFile(Scratch() / kSettingsFile).size() == size_t(kSettingsFileBytes));
  FUZZ_CHECK(ReadWholeFile(saveFile).size() == size_t(kSaveFileBytes));
  LaunchDefaults(game);
  game.Load();
  FUZZ_CHECK(Snapshot(game) == loaded);
  return 0;
}
