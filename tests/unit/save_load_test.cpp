// The settings file and the save file: exact sizes and step count, round trips of settings,
// bindings and progress, every failure path of the loader, the checksum arithmetic, the file
// name, and crash safety: a save stopped after any of its steps leaves each file whole, old or
// new, and a save that cannot be written (full disk, file-size limit, oversized old file) keeps
// the old save whole and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "TOLVSys.h"
#include "mounts.h"
#include "save_format.h"
#include "setting_ranges.h"
#include "temp_folder.h"

namespace {

using namespace SaveFormat;

const std::string kSaveFile = "Save_576_Plintor_2.sav";
constexpr int kSaveSteps = 60;
// An identity whose date is not divisible by 5, so a lost identity changes the checksums.
constexpr int kDate = 20240117, kTime = 93015, kRand = 4821337;
// A start that takes longer than this is stuck (on a pipe, or reading a device).
constexpr unsigned kSecondsToStart = 10;

class SaveFiles : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", Dir.Path.c_str());
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.SetKeyword(ScoreProtocol::kKeyword);
    Game.SetTitle("Plintor 2");
    Defaults();
  }
  void TearDown() override { TOLVCore::CloseFile(); }

  // What launch sets before loading.
  void Defaults() {
    memset(Game.Settings, 0, sizeof Game.Settings);
    Game.Settings[SettingId::kSfxVolume] = Game.Settings[SettingId::kMusicVolume] = 7;
    Game.Settings[SettingId::kSelectedLevel] = 2;
    memset(Game.ProgressTable, 0, sizeof Game.ProgressTable);
    Game.FlushKeys();
    Game.SavePending = 0;
    Game.SaveChecksum = 0;
  }

  // The save file's copy of the identity, as every load leaves it before a save.
  void SetSavedIdentity() {
    Game.Settings[kSavedUserDate] = kDate;
    Game.Settings[kSavedUserTime] = kTime;
    Game.Settings[kSavedUserRand] = kRand;
    Game.Settings[kSavedUserCheck] = SaveUserCheck(kDate, kTime, kRand);
  }

  void SetIdentity() {
    Game.Settings[kUserDate] = kDate;
    Game.Settings[kUserTime] = kTime;
    Game.Settings[kUserRand] = kRand;
    Game.Settings[kUserCheck] = SettingsUserCheck(kDate, kTime, kRand);
  }

  // A state where every id, entry and binding slot differs from the defaults; `seed` tells
  // two such states apart.
  void FillState(int seed) {
    for (int id = 0; id < 200; id++) Game.Settings[id] = (id * 37 + seed) % 1000 - 300;
    SetIdentity();
    for (int i = 0; i < MyGame::kProgressInts; i++) {
      // Zeros and negative values too, which the checksums treat differently.
      Game.ProgressTable[i] = i % 5 == 0 ? 0 : (i * 7 + seed) % 2001 - 1000;
    }
    // Ranged ids and level progress hold only what the game can set, which the loader keeps to.
    for (const SettingRanges::Range& r : SettingRanges::kRanges)
      Game.Settings[r.Id] = InRange(Game.Settings[r.Id], r.Min, r.Max);
    for (int level = 0; level < MyGame::kLevelRecordCount; level++)
      Game.Record(level).Progress = InRange(Game.Record(level).Progress, 0, MyGame::kLevelComplete);
    for (int key = 0; key < kVirtualKeys; key++) {
      for (int slot = 0; slot < kBindingSlots; slot++) {
        const bool used = slot >= 48 && (slot + key + seed) % 4 != 0;
        ASys.redef[slot][key] = used ? 32 + key * 16 + (slot - 48) : 0;
      }
    }
  }

  static int InRange(int v, int lo, int hi) {
    const int64_t span = int64_t(hi) - lo + 1;
    return int(lo + ((int64_t(v) - lo) % span + span) % span);
  }

  struct Snapshot {
    std::vector<int> settings, progress, bindings;
  };
  Snapshot Take() {
    Snapshot s;
    s.settings.assign(Game.Settings, Game.Settings + 200);
    s.progress.assign(Game.ProgressTable, Game.ProgressTable + MyGame::kProgressInts);
    for (int key = 0; key < kVirtualKeys; key++)
      for (int slot = 48; slot < kBindingSlots; slot++)
        s.bindings.push_back(Game.KeyValue(key, slot));
    return s;
  }

  // One update's save step; 1 when the save moved on, 0 when the step waited for the disk.
  int SaveStep() {
    const int before = Game.SavePending;
    Game.SaveBit();
    return Game.SavePending != before;
  }

  // Runs a save to its end; returns the steps that moved it on.
  int SaveAll() {
    Game.Save();
    return FinishSave();
  }
  int FinishSave() {
    int steps = 0;
    while (Game.SavePending != 0) steps += SaveStep();
    return steps;
  }

  // Loads over fresh defaults and returns what the load printed.
  std::string LoadFresh() {
    Defaults();
    testing::internal::CaptureStdout();
    Game.Load();
    return testing::internal::GetCapturedStdout();
  }

  TempFolder Dir;
  MyGame& Game = ThisGame;
};

bool Has(const std::string& log, const std::string& text) {
  return log.find(text) != std::string::npos;
}

// The binding table is another part of the engine; without it no binding can come back.
bool BindingTableWorks() {
  ThisGame.FlushKeys();
  ThisGame.SetKey(0, 65);
  const bool works = ThisGame.KeyValue(0, 63) == 65;
  ThisGame.FlushKeys();
  return works;
}

TEST_F(SaveFiles, AFreshInstallWritesBothFilesInSixtyStepsWithANewUser) {
  const std::string log = LoadFresh();
  EXPECT_TRUE(Has(log, "> Load Settings\n")) << log;
  EXPECT_TRUE(Has(log, "> Load Scores\n")) << log;
  EXPECT_TRUE(Has(log, "> Reset User\n")) << log;
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  std::smatch id;
  ASSERT_TRUE(std::regex_search(log, id, std::regex("> User ID '([A-Z]{1,18})'\n"))) << log;
  EXPECT_EQ(id[1].str(), Game.UserIdText());
  EXPECT_EQ(Game.Settings[kUserCheck],
            SettingsUserCheck(Game.Settings[kUserDate], Game.Settings[kUserTime],
                              Game.Settings[kUserRand]));
  EXPECT_EQ(Game.Settings[SettingId::kSelectedLevel], 2);

  EXPECT_EQ(SaveAll(), kSaveSteps);
  EXPECT_EQ(ReadWholeFile(Dir / "Settings.sav").size(), size_t(kSettingsFileBytes));
  EXPECT_EQ(ReadWholeFile(Dir / kSaveFile).size(), size_t(kSaveFileBytes));
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / kSaveFile)));

  // The next start finds the same user and no error.
  const std::string again = LoadFresh();
  EXPECT_FALSE(Has(again, "Reset User")) << again;
  EXPECT_FALSE(Has(again, "Checksum Error")) << again;
  EXPECT_TRUE(Has(again, "> User ID '" + id[1].str() + "'\n")) << again;
}

TEST_F(SaveFiles, SavingThenLoadingRestoresEverySettingAndProgressEntry) {
  FillState(1);
  Game.Settings[SettingId::kSelectedLevel] = 9;
  // The save file's copy of the identity always follows the settings file's.
  Game.Settings[kSavedUserDate] = kDate;
  Game.Settings[kSavedUserTime] = kTime;
  Game.Settings[kSavedUserRand] = kRand;
  Game.Settings[kSavedUserCheck] = SaveUserCheck(kDate, kTime, kRand);
  const Snapshot saved = Take();
  SaveAll();
  const std::string log = LoadFresh();
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  EXPECT_FALSE(Has(log, "Reset User")) << log;
  const Snapshot loaded = Take();
  EXPECT_EQ(loaded.settings, saved.settings);
  EXPECT_EQ(loaded.progress, saved.progress);
}

TEST_F(SaveFiles, SavingThenLoadingRestoresEveryBindingSlot) {
  if (!BindingTableWorks()) GTEST_SKIP() << "SetKey does not bind yet: nothing to restore with";
  FillState(2);
  const Snapshot saved = Take();
  SaveAll();
  LoadFresh();
  EXPECT_EQ(Take().bindings, saved.bindings);
}

TEST_F(SaveFiles, AChangedProgressByteClearsTheScoreboardButNotTheSettings) {
  FillState(3);
  const Snapshot saved = Take();
  SaveAll();
  std::string bytes = ReadWholeFile(Dir / kSaveFile);
  // Entry 7 lies in the first full group; 7 % 5 != 0, so it holds a value that counts.
  bytes[kFirstGroupAt + 4 * (7 - 2)] ^= 0x10;
  WriteWholeFile(Dir / kSaveFile, bytes);

  const std::string log = LoadFresh();
  EXPECT_TRUE(Has(log, "> Checksum Error\n")) << log;
  EXPECT_TRUE(Has(log, "> Clearing Scoreboard\n")) << log;
  // The start-up save will write over it: the file as it was is kept aside first.
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(log, kept,
                                std::regex("> '" + kSaveFile + "' failed its checksums: kept as '(" +
                                           kSaveFile + "\\.[0-9_-]+)'\n")))
      << log;
  EXPECT_EQ(ReadWholeFile(Dir / kept[1].str()), bytes);
  const Snapshot loaded = Take();
  EXPECT_EQ(std::vector<int>(loaded.settings.begin(), loaded.settings.begin() + 100),
            std::vector<int>(saved.settings.begin(), saved.settings.begin() + 100));
  for (int i = 0; i < MyGame::kProgressInts; i++) ASSERT_EQ(Game.ProgressTable[i], 0) << i;
  EXPECT_EQ(Game.Settings[SettingId::kPlays], 0);
  EXPECT_EQ(Game.Settings[SettingId::kSelectedLevel], 1);
  EXPECT_EQ(Game.Settings[kSavedUserDate], kDate);
  if (BindingTableWorks()) {
    FillState(3);
    const Snapshot bindings = Take();
    SaveAll();
    WriteWholeFile(Dir / kSaveFile, bytes);
    LoadFresh();
    EXPECT_EQ(Take().bindings, bindings.bindings);
  }
}

// Whatever has become of Settings.sav, the user and the progress come back from the save file,
// the start neither waits nor reads a device, and the next save writes the progress again. What
// stands in the settings file's place is left as it is, and named once in the log.
TEST_F(SaveFiles, AnOddSettingsFileKeepsTheUserAndTheProgress) {
  const std::string settings = Dir / "Settings.sav";
  const struct {
    const char* kind;
    std::function<void()> make;
    const char* refusal;  // the reason logged for it, if it is refused
  } cases[] = {
      {"missing", [&] { remove(settings.c_str()); }, nullptr},
      {"empty", [&] { WriteWholeFile(settings, ""); }, nullptr},
      {"a folder", [&] { remove(settings.c_str()), mkdir(settings.c_str(), 0755); },
       "a folder, not a file"},
      {"a loop of links", [&] { remove(settings.c_str()), symlink("Settings.sav", settings.c_str()); },
       "a loop of symbolic links"},
      {"a link to a device", [&] { remove(settings.c_str()), symlink("/dev/zero", settings.c_str()); },
       "a device, not a file"},
      {"a named pipe", [&] { remove(settings.c_str()), mkfifo(settings.c_str(), 0644); },
       "a named pipe, not a file"},
      {"an identity failing its check",
       [&] {
         std::string bytes = ReadWholeFile(settings);
         bytes[4 * kUserCheck] ^= 1;
         WriteWholeFile(settings, bytes);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    // The last case's odd file goes (a folder is left empty), so the save makes a file again.
    remove(settings.c_str());
    FillState(8);
    SetSavedIdentity();
    const Snapshot saved = Take();
    SaveAll();
    c.make();
    struct stat before {};
    lstat(settings.c_str(), &before);

    // A load that blocks on the pipe or reads the device for good ends the test here.
    alarm(kSecondsToStart);
    const std::string log = LoadFresh();
    alarm(0);
    EXPECT_TRUE(Has(log, "> User ID taken from the save file\n")) << c.kind << log;
    EXPECT_FALSE(Has(log, "Reset User")) << c.kind << log;
    EXPECT_FALSE(Has(log, "Checksum Error")) << c.kind << log;
    EXPECT_EQ(Has(log, "> Refused '" + settings + "': "), c.refusal != nullptr) << c.kind << log;
    if (c.refusal) {
      EXPECT_TRUE(Has(log, std::string("': ") + c.refusal + "\n")) << c.kind << log;
    }
    EXPECT_EQ(Game.UserIdText(), TOLVCore::Strip(TOLVCore::SixDigitString(kDate, kTime, kRand)))
        << c.kind;
    EXPECT_EQ(Take().progress, saved.progress) << c.kind;

    testing::internal::CaptureStdout();
    SaveAll();
    const std::string saving = testing::internal::GetCapturedStdout();
    struct stat after {};
    lstat(settings.c_str(), &after);
    if (c.refusal) {
      EXPECT_EQ(after.st_mode, before.st_mode) << c.kind;
      EXPECT_EQ(after.st_ino, before.st_ino) << c.kind;
      EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(settings))) << c.kind;
      // Named when it was read; not again however often it is written.
      EXPECT_FALSE(Has(saving, "Refused")) << c.kind << saving;
    }
    alarm(kSecondsToStart);
    LoadFresh();
    alarm(0);
    EXPECT_EQ(Take().progress, saved.progress) << c.kind;
    EXPECT_EQ(Game.UserIdText(), TOLVCore::Strip(TOLVCore::SixDigitString(kDate, kTime, kRand)))
        << c.kind;
  }
}

// A settings file from another profile: its user stays, the progress of the save file (sound
// under the user it was written for) is played on, and the file as it was is kept aside.
TEST_F(SaveFiles, ASaveFileOfAnotherUserIsKeptAsideAndItsProgressPlayedOn) {
  FillState(9);
  SetSavedIdentity();
  const Snapshot saved = Take();
  SaveAll();
  const std::string original = ReadWholeFile(Dir / kSaveFile);
  // Another profile's settings file, with an identity of its own.
  Defaults();
  Game.Settings[kUserDate] = 20230301;
  Game.Settings[kUserTime] = 101010;
  Game.Settings[kUserRand] = 1234567;
  Game.Settings[kUserCheck] = SettingsUserCheck(20230301, 101010, 1234567);
  const std::string other = TOLVCore::Strip(TOLVCore::SixDigitString(20230301, 101010, 1234567));
  SaveAll();
  WriteWholeFile(Dir / kSaveFile, original);

  const std::string log = LoadFresh();
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  EXPECT_EQ(Game.UserIdText(), other);
  EXPECT_EQ(Take().progress, saved.progress);
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(
      log, kept, std::regex("> '" + kSaveFile + "' was written for another user ID: kept as '(" +
                            kSaveFile + "\\.[0-9_-]+)'\n")))
      << log;
  EXPECT_EQ(ReadWholeFile(Dir / kept[1].str()), original);

  // Saved under the settings file's user, it is that user's progress from now on.
  SaveAll();
  const std::string next = LoadFresh();
  EXPECT_FALSE(Has(next, "kept as")) << next;
  EXPECT_EQ(Game.UserIdText(), other);
  EXPECT_EQ(Take().progress, saved.progress);
}

TEST_F(SaveFiles, AnIdentityFailingItsCheckIsReplaced) {
  FillState(5);
  SaveAll();
  std::string bytes = ReadWholeFile(Dir / "Settings.sav");
  bytes[4 * kUserCheck] ^= 1;
  WriteWholeFile(Dir / "Settings.sav", bytes);
  const std::string log = LoadFresh();
  EXPECT_TRUE(Has(log, "\nA") || log.rfind("A", 0) == 0) << log;
  EXPECT_TRUE(Has(log, "> Reset User\n")) << log;
  EXPECT_NE(Game.Settings[kUserDate], kDate);
}

// A short settings file keeps the defaults for what it lacks. A short save file is damage (the
// checksums alone would take its missing tail for anything): it is kept aside, and its progress
// is not taken, as a progress of zeros would pass for the player's own.
TEST_F(SaveFiles, TruncatedFilesKeepTheDefaultsForWhatIsMissing) {
  FillState(6);
  const Snapshot saved = Take();
  SaveAll();
  WriteWholeFile(Dir / "Settings.sav", ReadWholeFile(Dir / "Settings.sav").substr(0, 4 * 50));
  // The save file ends inside the fourth progress group.
  const int cut = 1000;
  const std::string shortSave = ReadWholeFile(Dir / kSaveFile).substr(0, cut);
  WriteWholeFile(Dir / kSaveFile, shortSave);

  const std::string log = LoadFresh();
  EXPECT_TRUE(Has(log, "> '" + kSaveFile + "' is cut short: 1000 bytes of 90788\n")) << log;
  std::smatch kept;
  ASSERT_TRUE(std::regex_search(log, kept,
                                std::regex("> '" + kSaveFile + "' is cut short: kept as '(" +
                                           kSaveFile + "\\.[0-9_-]+)'\n")))
      << log;
  EXPECT_EQ(ReadWholeFile(Dir / kept[1].str()), shortSave);
  // Ids 0..49 came from the file; 50..99 keep the defaults.
  for (int id = 0; id < 50; id++) EXPECT_EQ(Game.Settings[id], saved.settings[id]) << id;
  for (int id = 50; id < 100; id++) EXPECT_EQ(Game.Settings[id], 0) << id;
  for (int i = 0; i < MyGame::kProgressInts; i++) ASSERT_EQ(Game.ProgressTable[i], 0) << i;
}

TEST_F(SaveFiles, AStoppedSaveLeavesEachFileWholeOldOrNew) {
  FillState(7);
  const Snapshot before = Take();
  SaveAll();
  const std::string settingsBefore = ReadWholeFile(Dir / "Settings.sav");
  const std::string saveBefore = ReadWholeFile(Dir / kSaveFile);
  FillState(8);
  const Snapshot after = Take();
  ASSERT_NE(before.progress, after.progress);
  const auto settingsOf = [](const std::vector<int>& settings) {
    return std::vector<int>(settings.begin(), settings.begin() + 100);
  };

  for (int stop = 1; stop <= kSaveSteps; stop++) {
    WriteWholeFile(Dir / "Settings.sav", settingsBefore);
    WriteWholeFile(Dir / kSaveFile, saveBefore);
    FillState(8);
    // The save runs in a child that dies after `stop` steps without closing anything, maybe
    // while a closed file is still being flushed to the disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Game.Save();
      for (int done = 0; done < stop;) done += SaveStep();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "stop " << stop;

    const std::string log = LoadFresh();
    ASSERT_FALSE(Has(log, "Checksum Error")) << "stop " << stop << "\n" << log;
    const std::vector<int> settings(Game.Settings, Game.Settings + 100);
    const std::vector<int> progress(Game.ProgressTable,
                                    Game.ProgressTable + MyGame::kProgressInts);
    // The settings file is closed by step 26 of 60 and the save file by step 50; a finished
    // save has both on the disk.
    if (stop < 26) {
      ASSERT_EQ(settings, settingsOf(before.settings)) << "stop " << stop;
    }
    if (stop < 50) {
      ASSERT_EQ(progress, before.progress) << "stop " << stop;
    }
    if (stop == kSaveSteps) {
      ASSERT_EQ(settings, settingsOf(after.settings));
      ASSERT_EQ(progress, after.progress);
    }
    ASSERT_TRUE(settings == settingsOf(before.settings) || settings == settingsOf(after.settings))
        << "stop " << stop;
    ASSERT_TRUE(progress == before.progress || progress == after.progress) << "stop " << stop;
  }
}

TEST_F(SaveFiles, ASaveStartedAgainMidwayStillWritesTheLatestState) {
  FillState(9);
  SaveAll();
  FillState(10);
  const Snapshot latest = Take();
  Game.Save();
  for (int done = 0; done < 40;) done += SaveStep();
  Game.Save();
  EXPECT_EQ(FinishSave(), kSaveSteps);
  const std::string log = LoadFresh();
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  EXPECT_EQ(std::vector<int>(Game.ProgressTable, Game.ProgressTable + MyGame::kProgressInts),
            latest.progress);
}

// The loop that finishes a save when the game quits makes no idle calls: each step that would
// look again next update waits for the disk instead, and the files are there when it ends.
TEST_F(SaveFiles, AnEndingGameFinishesItsSaveInSixtyCallsWithBothFilesOnTheDisk) {
  FillState(15);
  SaveAll();
  FillState(16);
  const Snapshot latest = Take();
  Game.GameBreak = 1;
  Game.Save();
  int calls = 0;
  while (Game.SavePending > 0) {
    Game.SaveBit();
    calls++;
  }
  Game.GameBreak = 0;
  EXPECT_EQ(calls, kSaveSteps);
  // Read behind the file layer's back, which would wait for the files itself.
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "Settings.sav")));
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / kSaveFile)));
  const std::string log = LoadFresh();
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  EXPECT_EQ(Take().progress, latest.progress);
}

TEST_F(SaveFiles, AnOversizedOldSaveIsCutToItsSize) {
  FillState(11);
  const Snapshot saved = Take();
  // Sparse: big on paper, nothing on the disk.
  constexpr off_t kOversized = 64 << 20;
  WriteWholeFile(Dir / kSaveFile, "");
  ASSERT_EQ(truncate((Dir / kSaveFile).c_str(), kOversized), 0);
  SaveAll();
  EXPECT_EQ(ReadWholeFile(Dir / kSaveFile).size(), size_t(kSaveFileBytes));
  const std::string log = LoadFresh();
  EXPECT_FALSE(Has(log, "Checksum Error")) << log;
  EXPECT_EQ(Take().progress, saved.progress);
}

// The save file needs more room than there is; the settings file fits. Twice in a row, so a
// temporary left by the first save would starve the second one's settings file.
TEST_F(SaveFiles, ASaveWithoutRoomKeepsTheOldSaveAndLeavesNoTemporary) {
  const std::string folder = Dir / "disk";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", folder.c_str());
  const struct {
    const char* name;
    long diskBytes;  // 0: no disk of its own
    rlim_t sizeLimit;
  } cases[] = {
      {"file-size limit", 0, 50000},
      // The two old files and a new settings file fit; a second save file does not. Last, since
      // only root can mount the small disk.
      {"full disk", 160 * 1024, RLIM_INFINITY},
  };
  for (const auto& c : cases) {
    std::optional<ScopedMount> disk;
    if (c.diskBytes) {
      disk.emplace(ScopedMount::Tmpfs(folder, c.diskBytes));
      if (!disk->Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
    }
    FillState(12);
    SaveAll();
    const Snapshot old = Take();
    for (int round = 13; round <= 14; round++) {
      FillState(round);
      const Snapshot wanted = Take();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const rlimit limit = {c.sizeLimit, c.sizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        SaveAll();
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << c.name << ": killed by signal " << WTERMSIG(status);
      EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(folder + "/" + kSaveFile))) << c.name;
      EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(folder + "/Settings.sav"))) << c.name;
      const std::string log = LoadFresh();
      EXPECT_FALSE(Has(log, "Checksum Error")) << c.name << "\n" << log;
      const Snapshot loaded = Take();
      EXPECT_EQ(loaded.progress, old.progress) << c.name << " round " << round;
      EXPECT_EQ(std::vector<int>(loaded.settings.begin(), loaded.settings.begin() + 100),
                std::vector<int>(wanted.settings.begin(), wanted.settings.begin() + 100))
          << c.name << " round " << round;
    }
  }
}

TEST_F(SaveFiles, AnUnwritableFolderFailsEverySaveStepQuietlyAndKeepsCounting) {
  // Neither the folder nor any fallback can be made: both lie below a plain file.
  WriteWholeFile(Dir / "plain", "");
  snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", (Dir / "plain/game").c_str());
  const ScopedVariable dataHome("XDG_DATA_HOME", nullptr);
  const ScopedVariable home("HOME", (Dir / "plain").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveAll(), kSaveSteps);
  const std::string log = testing::internal::GetCapturedStdout();
  // One line for each file, and the player is told why once the save has run its course.
  EXPECT_EQ(log.substr(0, log.find("> ")).find("Error Writing File\nError Writing File\n"), 0u) << log;
  EXPECT_TRUE(Has(log, "> Notice: Progress could not be saved: Not a directory\n")) << log;
}

TEST(SaveFileName, CleansTheTitleForAFileName) {
  const struct {
    const char* title;
    const char* name;
  } cases[] = {
      {"Plintor 2", "Save_576_Plintor_2.sav"},
      {"a?b c", "Save_576_a_b_c.sav"},
      {"&`\"<>#^{}|%+$,", "Save_576_______________.sav"},
      {"Caf\xC3\xA9!", "Save_576_Caf!.sav"},
  };
  for (const auto& c : cases) {
    ThisGame.GameNum = 576;
    ThisGame.SetTitle(c.title);
    EXPECT_EQ(ThisGame.SaveFileName(), c.name) << c.title;
  }
  ThisGame.SetTitle("Plintor 2");
}

TEST(SaveChecksum, FoldsInThirtyTwoBitsThroughASinglePrecisionRemainder) {
  const Coefficients k = CoefficientsFor(20200102, 123456, 576);
  EXPECT_EQ(k.K1, 5);
  EXPECT_EQ(k.K2, 4);
  EXPECT_EQ(k.K3, 2);
  const struct {
    int c, index, v, folded;
  } groups[] = {
      // 50,002,913 rounds to 50,002,912 as a float before the remainder.
      {0, 5, 10000001, 12041556},
      // The products wrap around in 32 bits and the remainder keeps the dividend's sign.
      {0, 5, 2147483647 - 576, -21647712},
      {123, 5, -1000, -1969},
      // An entry of 0 leaves the running value alone.
      {777, 5, 0, 777},
  };
  for (const auto& g : groups) EXPECT_EQ(FoldGroup(g.c, k, 576, g.index, g.v), g.folded) << g.v;
  // A setting of 0 still counts in the block checksum.
  EXPECT_EQ(FoldBlock(0, k, 576, 100, 0), (4 + 100) * 2 + 576 * 5);
}

}  // namespace
