// Progress that outlives damage and hard stops: a save with any one byte flipped, or gone, comes
// back whole from the last good copy, or from the stage records when the copy is gone too; a solve
// journalled and never saved is replayed at the next start; a second copy of the game on the same
// folder writes nothing; a save that fails says why on screen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "TOLVSys.h"
#include "save_format.h"
#include "temp_folder.h"

namespace {

using namespace SaveFormat;

const std::string kSaveFile = "Save_576_Plintor_2.sav";
const std::string kGoodFile = "LastGood_576_Plintor_2.sav";
const std::string kRecordsFile = "Records_576_Plintor_2.sav";
const std::string kJournalFile = "Journal_576_Plintor_2.sav";
constexpr int kDate = 20240117, kTime = 93015, kRand = 4821337;
// The levels the fixture has played, and the progress each reached.
constexpr int kPlayedLevels = 40;
int ProgressOf(int level) { return level % 7 == 0 ? 0 : level % 5 == 0 ? level % 4 : MyGame::kLevelComplete; }

class DurableProgress : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", Dir.Path.c_str());
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.SetKeyword(ScoreProtocol::kKeyword);
    Game.SetTitle("Plintor 2");
    Game.Writer = 1;
    Fresh();
  }
  void TearDown() override {
    TOLVCore::CloseFile();
    Game.Writer = 1;
  }

  // What launch sets before loading: no progress, no records, nothing pending.
  void Fresh() {
    memset(Game.Settings, 0, sizeof Game.Settings);
    memset(Game.ProgressTable, 0, sizeof Game.ProgressTable);
    for (auto& record : Game.StageRecords) record = MyGame::StageRecord{};
    Game.SavePending = Game.RecordsPending = Game.LastGoodPending = 0;
    Game.JournalUnsaved = Game.JournalCovered = 0;
    Game.NoticeLines.clear();
  }

  // A player well into the game, saved and copied as a running game leaves it.
  void PlayAndSave() {
    Game.Settings[kUserDate] = kDate;
    Game.Settings[kUserTime] = kTime;
    Game.Settings[kUserRand] = kRand;
    Game.Settings[kUserCheck] = SettingsUserCheck(kDate, kTime, kRand);
    for (int level = 1; level <= kPlayedLevels; ++level) Game.Record(level).Progress = ProgressOf(level);
    Game.CountStagesCleared();
    Game.Save();
    while (Game.SavePending != 0) Game.SaveBit();
    Game.WriteSteps(1);
    Game.FileBusy(kGoodFile, 1);
  }

  // A start-up as launch runs it, up to the first frame; returns its log.
  std::string Start() {
    Fresh();
    testing::internal::CaptureStdout();
    Game.Load();
    Game.LoadRecords();
    Game.ReplayJournal();
    Game.MendProgress();
    return testing::internal::GetCapturedStdout();
  }

  std::vector<int> Levels() {
    std::vector<int> levels;
    for (int level = 1; level <= kPlayedLevels; ++level) levels.push_back(Game.Record(level).Progress);
    return levels;
  }
  static std::vector<int> Played() {
    std::vector<int> levels;
    for (int level = 1; level <= kPlayedLevels; ++level) levels.push_back(ProgressOf(level));
    return levels;
  }

  std::string Bytes(const std::string& name) { return ReadWholeFile(Dir / name); }
  void Put(const std::string& name, const std::string& bytes) { WriteWholeFile(Dir / name, bytes); }
  bool Exists(const std::string& name) { return std::filesystem::exists(Dir / name); }

  TempFolder Dir;
  MyGame& Game = ThisGame;
};

bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

TEST_F(DurableProgress, AFinishedSaveIsKeptAsTheLastGoodCopyByteForByte) {
  PlayAndSave();
  ASSERT_EQ(Bytes(kSaveFile).size(), size_t(kSaveFileBytes));
  EXPECT_TRUE(Bytes(kGoodFile) == Bytes(kSaveFile));
}

// Every part of the file: the settings block, its checksum, group data, group checksums and the
// unchecked tail, with the two offsets a player hit (level 1's progress at 528, and 45,000).
TEST_F(DurableProgress, AnyOneFlippedByteLosesNoProgress) {
  PlayAndSave();
  const std::string whole = Bytes(kSaveFile);
  std::vector<size_t> offsets = {528, 45000};
  for (size_t i = 0; offsets.size() < 64; ++i) offsets.push_back(i * (whole.size() - 1) / 61);
  for (const size_t at : offsets) {
    std::string flipped = whole;
    flipped[at] ^= 0x5a;
    Put(kSaveFile, flipped);
    const std::string log = Start();
    EXPECT_EQ(Levels(), Played()) << "byte " << at << "\n" << log;
    EXPECT_FALSE(Has(log, "Clearing Scoreboard")) << "byte " << at << "\n" << log;
    if (Has(log, "Checksum Error")) {
      EXPECT_TRUE(Has(log, "> Progress restored from '" + kGoodFile + "'")) << at << log;
      EXPECT_FALSE(Game.NoticeLines.empty()) << at;
    }
  }
}

// With the copy gone as well, each level gets back what its stage records show solved: all four
// stages complete it, the others keep the stages reached.
TEST_F(DurableProgress, ALostSaveComesBackFromTheCopyOrElseFromTheRecords) {
  PlayAndSave();
  for (int level = 1; level <= kPlayedLevels; ++level) {
    const int reached = ProgressOf(level) == MyGame::kLevelComplete ? 4 : ProgressOf(level);
    for (int s = 0; s < reached; ++s) Game.RecordSolve((level - 1) * 4 + s, 9, 0);
  }
  Game.WriteRecords();
  Game.FileBusy(kRecordsFile, 1);
  const std::string save = Bytes(kSaveFile), good = Bytes(kGoodFile);
  struct Case {
    const char* name;
    bool saveThere, saveFlipped, copyThere;
    const char* source;
  };
  const Case cases[] = {
      {"save missing", false, false, true, "Progress restored from"},
      {"save and copy missing", false, false, false, "Progress rebuilt from"},
      {"save damaged, copy missing", true, true, false, "Progress rebuilt from"},
      {"save cut short, copy missing", true, false, false, "Progress rebuilt from"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Dir / kSaveFile);
    std::filesystem::remove(Dir / kGoodFile);
    std::string damaged = save;
    if (c.saveFlipped) damaged[528] ^= 1;
    if (c.saveThere) Put(kSaveFile, c.saveFlipped ? damaged : save.substr(0, 1000));
    if (c.copyThere) Put(kGoodFile, good);
    const std::string log = Start();
    EXPECT_EQ(Levels(), Played()) << c.name << "\n" << log;
    EXPECT_TRUE(Has(log, c.source)) << c.name << "\n" << log;
    EXPECT_EQ(Game.NoticeLines.size(), 1u) << c.name;
  }
}

TEST_F(DurableProgress, AFreshProfileIsNotToldOfAnyRestore) {
  const std::string log = Start();
  EXPECT_FALSE(Has(log, "Progress r")) << log;
  EXPECT_TRUE(Game.NoticeLines.empty());
}

// A solve is on the disk the moment it is journalled; a kill before the save loses nothing, and
// an entry torn by the kill is passed over.
TEST_F(DurableProgress, AJournalledSolveIsReplayedAtTheNextStart) {
  PlayAndSave();
  Game.JournalSolve(7, 2, 25, 11, 0);
  ASSERT_EQ(Bytes(kJournalFile).size(), 28u);
  Put(kJournalFile, Bytes(kJournalFile) + std::string(13, '\x01'));
  const std::string log = Start();
  EXPECT_EQ(Game.Record(7).Progress, 2) << log;
  EXPECT_EQ(Game.StageRecords[25].Fewest, 11);
  EXPECT_TRUE(Has(log, "> Solve journal: 1 solves replayed")) << log;
}

TEST_F(DurableProgress, TheJournalGoesOnceTheSaveAndRecordsHoldIt) {
  PlayAndSave();
  Game.RecordSolve(25, 11, 0);
  Game.JournalSolve(7, 2, 25, 11, 0);
  Game.WriteSteps(1);
  EXPECT_TRUE(Exists(kJournalFile)) << "gone before any save held it";
  Game.Save();
  while (Game.SavePending != 0) Game.SaveBit();
  Game.WriteSteps(1);
  EXPECT_FALSE(Exists(kJournalFile));
  Start();
  EXPECT_EQ(Game.StageRecords[25].Fewest, 11);
}

// The first copy takes the folder's lock: another process cannot, and a copy without it writes no
// save, no records and no journal. The temporaries a killed copy left go when the lock is taken;
// files of other programs sharing the folder stay, whatever their names.
TEST_F(DurableProgress, OnlyTheCopyHoldingTheLockWrites) {
  Put(kSaveFile + ".99999.tmp", "left by a kill");
  Put("notes.txt.99999.tmp", "another program's");
  Put("99999.tmp", "another program's");
  ASSERT_EQ(Game.TakeWriterLock("Lock_576_Plintor_2.sav"), 1);
  EXPECT_FALSE(Exists(kSaveFile + ".99999.tmp"));
  EXPECT_TRUE(Exists("notes.txt.99999.tmp"));
  EXPECT_TRUE(Exists("99999.tmp"));
  const int other = open((Dir / "Lock_576_Plintor_2.sav").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "a second holder got the lock";
  close(other);

  PlayAndSave();
  const std::string before = Bytes(kSaveFile);
  Game.Writer = 0;
  Game.Record(1).Progress = 0;
  Game.RecordSolve(3, 5, 0);
  Game.JournalSolve(1, 0, 3, 5, 0);
  Game.Save();
  while (Game.SavePending != 0) Game.SaveBit();
  Game.WriteSteps(1);
  EXPECT_EQ(Bytes(kSaveFile), before);
  EXPECT_FALSE(Exists(kRecordsFile));
  EXPECT_FALSE(Exists(kJournalFile));
}

// A save past the file-size limit fails like a full disk: the player is told, with the reason.
TEST_F(DurableProgress, AFailedSaveSaysWhyOnScreen) {
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit tight = old;
  tight.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  testing::internal::CaptureStdout();
  Game.Save();
  while (Game.SavePending != 0) Game.SaveBit();
  testing::internal::GetCapturedStdout();
  setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_FALSE(Game.NoticeLines.empty());
  EXPECT_EQ(Game.NoticeLines.back(), "Progress could not be saved: " + std::string(strerror(EFBIG)));
  EXPECT_EQ(Game.LastGoodPending, 0) << "a failed save was taken for a good one";
}

}  // namespace
