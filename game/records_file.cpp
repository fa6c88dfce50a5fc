// The records file, "Records_576_Plintor_2.sav", beside the save file and written through the same
// crash-safe file layer: the stage records and what became of the first lesson. It is the game's
// own file, apart from the two the design fixes. Each stage's record carries a fingerprint of the
// stage's layout, so records of a stage that a new stage set replaced are dropped, not shown
// against a different room; a missing, short or damaged file starts the records empty.
#include <vector>

#include "MyGame.h"

namespace {

constexpr int kRecordsMagic = 0x31434552;  // "REC1"
// Far more stages than any table holds: a count above it is damage, not a stage set.
constexpr int kMostStages = 100000;
constexpr int kIntsPerStage = 3;

uint32_t LayoutFingerprint(const char* layout) {
  uint32_t hash = 2166136261u;
  for (const char* p = layout; *p; ++p) hash = (hash ^ uint8_t(*p)) * 16777619u;
  return hash;
}

// Folds each int of the file into the check value written last.
uint32_t FoldCheck(uint32_t check, int v) { return (check ^ uint32_t(v)) * 16777619u + 0x9e3779b9u; }

}  // namespace

string MyGame::RecordsFileName() const {
  // The save file's name with its first word changed, so both follow the title alike.
  return "Records" + SaveFileName().substr(SaveFileName().find('_'));
}

// A missing file is a new profile; anything else that does not add up starts empty as well,
// with a line in the log, and play goes on.
void MyGame::LoadRecords() {
  for (StageRecord& record : StageRecords) record = StageRecord{};
  LessonState = kLessonNotSeen;
  if (!ReadFile(RecordsFileName())) return;
  uint32_t check = 2166136261u;
  const auto next = [&check]() {
    const int v = ReadInt();
    check = FoldCheck(check, v);
    return v;
  };
  const int magic = next();
  const int stages = next();
  const int lesson = next();
  bool sound = magic == kRecordsMagic && stages >= 0 && stages <= kMostStages &&
               lesson >= kLessonNotSeen && lesson <= kLessonSkipped;
  std::vector<int> values;
  if (sound) {
    values.resize(size_t(stages) * kIntsPerStage);
    for (int& v : values) v = next();
    const uint32_t expected = check;
    sound = uint32_t(ReadInt()) == expected;
  }
  CloseFile();
  if (!sound) {
    Debuglog("Records damaged - starting them afresh");
    KeepDamagedCopy(RecordsFileName());
    return;
  }
  LessonState = lesson;
  for (int s = 0; s < stages && s < kStageCount; ++s) {
    const int* v = &values[size_t(s) * kIntsPerStage];
    if (uint32_t(v[0]) != LayoutFingerprint(kStageTable[s].Layout)) continue;
    if (v[1] < kUnsolved || (v[2] != 0 && v[2] != 1)) continue;
    StageRecords[s] = {v[1], v[2]};
  }
}

void MyGame::WriteRecords() {
  if (!WriteFile(RecordsFileName(), 0)) return;
  uint32_t check = 2166136261u;
  const auto put = [&check](int v) {
    WriteInt(v);
    check = FoldCheck(check, v);
  };
  put(kRecordsMagic);
  put(kStageCount);
  put(LessonState);
  for (int s = 0; s < kStageCount; ++s) {
    put(int(LayoutFingerprint(kStageTable[s].Layout)));
    put(StageRecords[s].Fewest);
    put(StageRecords[s].Helped);
  }
  WriteInt(int(check));
  CloseFile();
}

// The file layer holds one file at a time and a save keeps its files open across updates, so the
// records wait for a save to finish.
void MyGame::RecordsBit(int finishing) {
  if (RecordsPending == 0 || SavePending != 0 || !Writer) return;
  if (FileBusy(RecordsFileName(), finishing)) return;
  RecordsPending = 0;
  WriteRecords();
  if (finishing) FileBusy(RecordsFileName(), 1);
}
