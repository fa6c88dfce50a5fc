// The solve journal, "Journal_576_Plintor_2.sav": a solved stage is appended to it and flushed to
// the disk in the frame it is solved, before the log says so, since a save takes a second and a
// kill, a crash or a power cut may come first. The next start replays it over the save file and
// the records; once a save and the records that hold every entry are on the disk, it goes.
// Each entry is seven ints: a mark, the level, the progress it reached, the stage, its pushes,
// whether help was used, and a check value over the other six.
#include <algorithm>

#include "MyGame.h"

namespace {

constexpr int kEntryMark = 0x314c4e4a;  // "JNL1"
constexpr int kEntryInts = 7;
// More entries than a journal between two saves could ever hold: the rest is damage.
constexpr int kMostEntries = 100000;

int EntryCheck(const int* v) {
  uint32_t check = 2166136261u;
  for (int i = 0; i < kEntryInts - 1; ++i) check = (check ^ uint32_t(v[i])) * 16777619u;
  return int(check);
}

}  // namespace

string MyGame::JournalFileName() const { return "Journal" + SaveFileName().substr(4); }

void MyGame::JournalSolve(int level, int progress, int stage, int pushes, int helped) {
  if (!Writer) return;
  int entry[kEntryInts] = {kEntryMark, level, progress, stage, pushes, helped, 0};
  entry[kEntryInts - 1] = EntryCheck(entry);
  JournalCovered = 0;
  JournalUnsaved = 1;
  if (!AppendInts(JournalFileName(), entry, kEntryInts)) NoteWriteFailure();
}

// An entry cut short by a crash, or one that does not add up, ends the replay: entries are only
// ever appended, so nothing sound can follow it.
void MyGame::ReplayJournal() {
  if (!ReadFile(JournalFileName())) return;
  const long entries = std::min<long>(FileSize() / (4 * kEntryInts), kMostEntries);
  int replayed = 0;
  for (long e = 0; e < entries; ++e) {
    int v[kEntryInts];
    for (int& x : v) x = ReadInt();
    if (v[0] != kEntryMark || v[kEntryInts - 1] != EntryCheck(v)) break;
    const int level = v[1], progress = std::clamp(v[2], 0, kLevelComplete);
    if (level >= 1 && level < kLevelRecordCount && Record(level).Progress < progress)
      Record(level).Progress = progress;
    RecordSolve(v[3], v[4], v[5]);
    replayed += 1;
  }
  CloseFile();
  CountStagesCleared();
  Debuglog(fstr("Solve journal: %i solves replayed", replayed));
  // The start-up save takes them in; the journal goes once it and the records are on the disk.
  JournalUnsaved = 1;
  JournalCovered = 0;
}

// Called when a save has finished with no write failing: it holds every entry made before it.
void MyGame::SaveCoversJournal() {
  if (JournalUnsaved) JournalCovered = 1;
}

void MyGame::JournalStep(int finishing) {
  if (JournalCovered == 0 || RecordsPending != 0 || SavePending != 0 || !Writer) return;
  if (FileBusy(SaveFileName(), finishing) || FileBusy(RecordsFileName(), finishing)) return;
  if (!RemoveFile(JournalFileName())) return;
  JournalCovered = 0;
  JournalUnsaved = 0;
}
