// Reading and writing "Files_576_Plintor_2.sav", the play records file, through the engine's file
// layer: a write goes to a temporary that replaces the old file only once it is closed and on the
// disk, so a crash mid-write keeps the old records. The file is one length and that many ints.
#include <algorithm>

#include "MyGame.h"

namespace {

// A length beyond any real store marks a damaged file.
constexpr int kMaxInts = 1 << 20;

}  // namespace

string MyGame::PlayRecordsFileName() const {
  // The save file's name with "Files" in place of "Save": the title made safe the same way.
  return "Files" + SaveFileName().substr(4);
}

void MyGame::LoadPlayRecords() {
  Records = PlayRecords::Store{};
  if (ReadFile(PlayRecordsFileName())) {
    const int length = ReadInt();
    std::vector<int> ints;
    if (length > 0 && length <= kMaxInts) {
      ints.reserve(size_t(length));
      for (int i = 0; i < length; ++i) ints.push_back(ReadInt());
    }
    CloseFile();
    if (!PlayRecords::Decode(ints, Records)) {
      Debuglog("Play records damaged; starting afresh");
      KeepDamagedCopy(PlayRecordsFileName());
    }
  }
  MoveSpeed = std::clamp(Records.MoveSpeed, int(kSpeedNormal), int(kSpeedCount) - 1);
}

void MyGame::PlayRecordsStep() {
  // The save may hold its file open between updates, and only one file is open at a time.
  if (RecordsSavePending == 0 || SavePending != 0 || !Writer) return;
  const string name = PlayRecordsFileName();
  if (FileBusy(name, GameBreak != 0)) return;
  RecordsSavePending = 0;
  Records.MoveSpeed = MoveSpeed;
  const std::vector<int> ints = PlayRecords::Encode(Records);
  if (!WriteFile(name, 0)) return;
  WriteInt(int(ints.size()));
  for (const int v : ints) WriteInt(v);
  CloseFile();
}
