// Progress that outlives a damaged or missing save file. After every save that reads back whole,
// a byte-for-byte copy of it is kept as "LastGood_576_Plintor_2.sav" (through the crash-safe file
// layer, like every save). At start-up a save that fails its checksums, is cut short or is gone
// gives way to that copy; with the copy gone too, the level progress is rebuilt from the stage
// records. Either way the player keeps every stage that an intact file records, and is told.
// Any damaged file the game starts afresh is first kept under a dated name.
#include <algorithm>
#include <cstring>
#include <vector>

#include "MyGame.h"
#include "save_format.h"

using namespace SaveFormat;

string MyGame::LastGoodFileName() const { return "LastGood" + SaveFileName().substr(4); }

// ===== Start-up =====

MyGame::SaveFileCheck MyGame::LoadLastGoodCopy() {
  std::vector<int> settings(Settings, Settings + kSettings);
  std::vector<int> progress(ProgressTable, ProgressTable + kProgressInts);
  SaveFileCheck copy = LoadSaveFile(LastGoodFileName());
  if (copy.Read && !copy.Failed) return copy;
  // A copy that does not hold leaves the tables as they were.
  std::copy(settings.begin(), settings.end(), Settings);
  std::copy(progress.begin(), progress.end(), ProgressTable);
  return SaveFileCheck{};
}

int MyGame::ProgressFromRecords() {
  int raised = 0;
  for (int level = 1; level < kLevelRecordCount; ++level) {
    int reached = 0;
    for (int s = 0; s < kStagesPerLevel; ++s) {
      const int stage = (level - 1) * kStagesPerLevel + s;
      if (stage >= kStageCount || StageRecords[stage].Fewest == kUnsolved) continue;
      // What solving the stage gave the level in play: the next stage, or the whole level.
      reached = std::max(reached, s == kStagesPerLevel - 1 ? kLevelComplete : s + 1);
    }
    if (Record(level).Progress >= reached) continue;
    Record(level).Progress = reached;
    raised += 1;
  }
  CountStagesCleared();
  return raised;
}

void MyGame::MendProgress() {
  if (ProgressMend == kMendNone) return;
  const int raised = ProgressFromRecords();
  const char* was = SaveDamaged ? "damaged" : "missing";
  if (ProgressMend == kMendFromCopy) {
    Debuglog(fstr("Progress restored from '%s' (%i levels raised from '%s')",
                  LastGoodFileName().c_str(), raised, RecordsFileName().c_str()));
    ShowNotice(fstr("The save file was %s: progress restored from its last good copy", was));
  } else if (raised > 0) {
    Debuglog(fstr("Progress rebuilt from '%s': %i levels", RecordsFileName().c_str(), raised));
    ShowNotice(fstr("The save file was %s: progress rebuilt from the stage records", was));
  } else if (SaveDamaged) {
    Debuglog("No intact copy of the progress: starting afresh");
    ShowNotice("The save file was damaged and no copy of it was left: progress starts afresh");
  }
  ProgressMend = kMendNone;
}

// ===== Copies of what a reset replaces =====

void MyGame::KeepDamagedCopy(const string& name) {
  const string copy = KeepDatedCopy(name);
  if (copy.empty()) {
    Debuglog(fstr("No copy of the damaged '%s' could be kept", name.c_str()));
  } else {
    Debuglog(fstr("The damaged '%s' is kept as '%s'", name.c_str(), copy.c_str()));
  }
}

// ===== Keeping the last good copy =====

// Waits for the save to be on the disk, reads it back, and copies it only when it holds: a save
// written wrong never replaces the copy that would mend it.
void MyGame::KeepLastGoodStep(int finishing) {
  if (LastGoodPending == 0 || SavePending != 0 || !Writer) return;
  if (FileBusy(SaveFileName(), finishing) || FileBusy(LastGoodFileName(), finishing)) return;
  LastGoodPending = 0;
  std::vector<unsigned char> bytes;
  if (!ReadSaveBytesOf(SaveFileName(), bytes)) return;
  std::vector<int> settings(Settings, Settings + kSettings);
  std::vector<int> progress(kProgressInts, 0);
  if (ReadSaveBytes(bytes, GameNum, settings.data(), progress.data()).Failed) {
    Debuglog(fstr("'%s' read back damaged: the last good copy is kept as it was", SaveFileName().c_str()));
    return;
  }
  if (!WriteFile(LastGoodFileName(), 0)) return;
  WriteBytes(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  CloseFile();
}
