// Writing the settings file and the save file, one slice per update, so that saving never
// stalls a frame: a save takes 60 steps (about a second) and draws a small spinning indicator
// in the corner while it runs. Save() only marks a save pending; starting again while a save
// runs begins it anew. Each file replaces the old one only after its close step, once the file
// layer has flushed it to the disk; the steps that open a file and the last step wait for that
// without holding up the frame, so a finished save is on the disk.
#include "MyGame.h"
#include "save_format.h"

using namespace SaveFormat;

// The step numbers of a save, counted after the step's increment.
static constexpr int kOpenSettings = 2;
static constexpr int kWriteSettings = 3;
static constexpr int kFirstBindingStep = 10;
static constexpr int kCloseSettings = 27;
static constexpr int kOpenSave = 29;
static constexpr int kWriteSaveSettings = 30;
static constexpr int kFirstChunkStep = 31;
static constexpr int kChunkEntries = 1100;
static constexpr int kLastChunkStep =
    kFirstChunkStep + (MyGame::kProgressInts + kChunkEntries - 1) / kChunkEntries - 1;
// Closed well before the end, so its flush to the disk is normally over by then.
static constexpr int kCloseSave = kLastChunkStep + 1;
static constexpr int kFinishSave = 61;
static_assert(kCloseSave < kFinishSave, "the save file must be closed before the save ends");

// Characters that may not stand in a file name become underscores; bytes above 127 go.
static bool NeedsUnderscore(unsigned char b) {
  static const char kUnsafe[] = "&`\">#^{}<|%?+$, ";
  for (const char* c = kUnsafe; *c; ++c)
    if (b == static_cast<unsigned char>(*c)) return true;
  return false;
}

string MyGame::SaveFileName() const {
  string clean;
  for (const char* p = GameTitle; *p; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    if (b > 127) continue;
    clean += NeedsUnderscore(b) ? '_' : char(b);
  }
  return fstr("Save_%i_%s.sav", GameNum, clean.c_str());
}

// The indicator turns with the step counter c around a point near the bottom-right corner.
void MyGame::DrawSaveIndicator(int c) {
  const float x = ScreenW - 24;
  const float y = ScreenH - 24;
  ResetDraw();
  SetCol(255, 255, 255, 0.5f);
  SetRot(2.0f * c);
  Rect(x, y, 12, 12);
  SetCol(0, 0, 0, 0.5f);
  SetRot(-3.0f * c);
  Rect(x, y, 10, 10);
  SetCol(255, 0, 0, 0.75f);
  Rect(x + 16 * Sin(12.0f * c), y - 16 * Cos(4.0f * c), 6, 6);
  SetCol(0, 255, 0);
  Rect(x + 16 * Sin(12.0f * c + 120), y - 16 * Cos(4.0f * c + 120), 6, 6);
  SetCol(0, 0, 255);
  Rect(x + 16 * Sin(12.0f * c + 240), y - 16 * Cos(4.0f * c + 240), 6, 6);
}

// A step that opens a file waits while that file's previous version is still on its way to the
// disk; the last step waits for both files. During play such a step only looks and tries again
// next update, so no frame waits for the disk; once the game is ending, the loop that finishes
// the save waits for it instead of spinning.
static bool WaitsForDisk(MyGame& game, int step) {
  const int wait = game.GameBreak != 0;
  const bool settings = step == kOpenSettings || step == kFinishSave;
  const bool save = step == kOpenSave || step == kFinishSave;
  return (settings && game.FileBusy(kSettingsFile, wait)) ||
         (save && game.FileBusy(game.SaveFileName(), wait));
}

// A save that wrote whole holds every solve journalled before it began, and is worth a copy; one
// that failed is the player's to know of.
void MyGame::FinishedSave() {
  if (WriteFailures != SaveFailuresAtStart) {
    NoteWriteFailure();
    return;
  }
  // A save file held back as it was holds none of this run's progress.
  if (HoldSaveFile) return;
  SaveCoversJournal();
  LastGoodPending = 1;
}

void MyGame::SaveBit() {
  if (SavePending == 0) return;
  DrawSaveIndicator(SavePending);
  SaveStep();
}

// A second copy of the game on the same folder writes nothing: the first may hold newer progress.
void MyGame::SaveStep() {
  if (SavePending == 0) return;
  if (!Writer) {
    SavePending = 0;
    return;
  }
  if (WaitsForDisk(*this, SavePending + 1)) return;
  SavePending += 1;
  const int step = SavePending;
  const Coefficients k = CoefficientsFor(Settings[kUserDate], Settings[kUserTime], GameNum);

  if (step == kOpenSettings) {
    SaveFailuresAtStart = WriteFailures;
    WriteFile(kSettingsFile, kSettingsFileBytes);
  } else if (step == kWriteSettings) {
    for (int id = 0; id < kSettingsInFile; id++) WriteInt(Settings[id]);
  } else if (step >= kFirstBindingStep && step < kFirstBindingStep + kVirtualKeys) {
    for (int slot = 0; slot < kBindingSlots; slot++)
      WriteInt(KeyValue(step - kFirstBindingStep, slot));
  } else if (step == kCloseSettings) {
    CloseFile();
  } else if (step == kOpenSave) {
    // Left closed, every write of this save does nothing.
    if (!HoldSaveFile) WriteFile(SaveFileName(), kSaveFileBytes);
  } else if (step == kWriteSaveSettings) {
    SaveChecksum = 0;
    for (int id = kSettingsInFile; id < kSettings; id++) {
      WriteInt(Settings[id]);
      SaveChecksum = FoldBlock(SaveChecksum, k, GameNum, id, Settings[id]);
    }
    WriteInt(SaveChecksum);
    SaveChecksum = 0;
  } else if (step >= kFirstChunkStep && step <= kLastChunkStep) {
    const int first = (step - kFirstChunkStep) * kChunkEntries;
    BulkClear();
    for (int i = first; i < first + kChunkEntries && i < kProgressInts; i++) {
      SaveChecksum = FoldGroup(SaveChecksum, k, GameNum, i, ProgressTable[i]);
      BulkInt(ProgressTable[i]);
      if (EndsGroup(i)) {
        BulkInt(SaveChecksum);
        SaveChecksum = 0;
      }
    }
    BulkWrite();
  } else if (step == kCloseSave) {
    WriteInt(SaveChecksum);
    CloseFile();
    SaveChecksum = 0;
  } else if (step == kFinishSave) {
    SavePending = 0;
    FinishedSave();
  }
}
