// The one-file-at-a-time file layer: little-endian ints, the bulk buffer's bound, lines, the
// messages of failed opens, writes that replace a file only when closed (through symbolic links,
// keeping its mode, never over a read-only file, cleaning up after a full disk or a file-size
// limit), and the fallback folder for an executable folder that cannot be written to.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "mounts.h"
#include "temp_folder.h"

namespace {

constexpr int kNoValue = -37171;

class FileLayer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", Dir.Path.c_str());
  }
  void TearDown() override { TOLVCore::CloseFile(); }

  // Closes the open file and waits until it has replaced `path`.
  static void CloseAndWait(const std::string& path) {
    TOLVCore::CloseFile();
    ASys.FileBusy_Sys(path.c_str(), 1);
  }

  // Writes `bytes` to `name` through the layer; returns what the layer printed.
  std::string WriteThrough(const std::string& name, const std::string& bytes,
                           long keep = TOLVSys::kKeepWholeFile) {
    testing::internal::CaptureStdout();
    if (Core.WriteFile(name, keep)) {
      TOLVCore::WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
      CloseAndWait(Core.SaveFolder() + "/" + name);
    }
    return testing::internal::GetCapturedStdout();
  }

  TempFolder Dir;
  TOLVCore Core;
};

// The log without the number each engine line starts with.
std::string Unnumbered(const std::string& log) {
  return std::regex_replace(log, std::regex("(^|\n) *[0-9]+> "), "$1> ");
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(FileLayer, IntsAreLittleEndianAndReadsPastTheEndGiveNoValue) {
  ASSERT_EQ(Core.WriteFile("ints.bin"), 1);
  TOLVCore::WriteInt(0x01020304);
  TOLVCore::WriteInt(-2);
  TOLVCore::WriteBytes("xy", 2);
  CloseAndWait(Dir / "ints.bin");
  EXPECT_EQ(ReadWholeFile(Dir / "ints.bin"), std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFFxy", 10));

  ASSERT_EQ(Core.ReadFile("ints.bin"), 1);
  EXPECT_EQ(TOLVCore::ReadInt(), 0x01020304);
  EXPECT_EQ(TOLVCore::ReadInt(), -2);
  EXPECT_EQ(TOLVCore::FilePos(), 8);
  // Two bytes left: not enough for an int.
  EXPECT_EQ(TOLVCore::ReadInt(), kNoValue);
  TOLVCore::FileSeek(8);
  EXPECT_EQ(TOLVCore::ReadByte(), 'x');
  EXPECT_EQ(TOLVCore::ReadByte(), 'y');
  EXPECT_EQ(TOLVCore::ReadByte(), EOF);
}

TEST_F(FileLayer, CallsWithoutAnOpenFileDoNothing) {
  TOLVCore::CloseFile();
  TOLVCore::WriteInt(5);
  TOLVCore::BulkInt(5);
  TOLVCore::BulkWrite();
  EXPECT_EQ(TOLVCore::ReadInt(), 0);
  EXPECT_EQ(TOLVCore::ReadByte(), 0);
  EXPECT_EQ(TOLVCore::ReadLine(), "");
  EXPECT_STREQ(TOLVCore::ReadString(), "");
  EXPECT_EQ(TOLVCore::FilePos(), 0);
}

TEST_F(FileLayer, LinesLoseOnlyTheirLineFeed) {
  ASSERT_EQ(Core.WriteFile("lines.txt"), 1);
  TOLVCore::WriteLine("one");
  TOLVCore::WriteString("two");
  TOLVCore::WriteLine(std::string(1500, 'L'));
  TOLVCore::WriteBytes("end", 3);
  CloseAndWait(Dir / "lines.txt");
  ASSERT_EQ(Core.ReadFile("lines.txt"), 1);
  EXPECT_EQ(TOLVCore::ReadLine(), "one");
  EXPECT_STREQ(TOLVCore::ReadString(), "two");
  // A long line comes in pieces of at most 1,023 characters.
  EXPECT_EQ(TOLVCore::ReadLine(), std::string(1023, 'L'));
  EXPECT_EQ(TOLVCore::ReadLine(), std::string(477, 'L'));
  // A last line without a line feed keeps all its characters.
  EXPECT_EQ(TOLVCore::ReadLine(), "end");
  EXPECT_EQ(TOLVCore::ReadLine(), "");
}

TEST_F(FileLayer, TheBulkBufferDropsIntsThatDoNotFit) {
  ASSERT_EQ(Core.WriteFile("bulk.bin"), 1);
  TOLVCore::BulkClear();
  for (int i = 0; i < 6000; i++) TOLVCore::BulkInt(i);
  TOLVCore::BulkWrite();
  // Emptied by the write: this lands after the first batch.
  TOLVCore::BulkInt(-1);
  TOLVCore::BulkWrite();
  CloseAndWait(Dir / "bulk.bin");
  const std::string bytes = ReadWholeFile(Dir / "bulk.bin");
  ASSERT_EQ(bytes.size(), 19992u + 4u);
  EXPECT_EQ(bytes.substr(19992), std::string("\xFF\xFF\xFF\xFF", 4));
}

TEST_F(FileLayer, WritingOverALongerFileKeepsAtMostTheGivenHead) {
  const struct {
    long keep;
    const char* after;
  } cases[] = {
      {TOLVSys::kKeepWholeFile, "xyCDEFGH"},
      {100, "xyCDEFGH"},
      // A file's designed size: whatever an oversized old file holds beyond it is not copied.
      {4, "xyCD"},
      {0, "xy"},
  };
  for (const auto& c : cases) {
    WriteWholeFile(Dir / "data.bin", "ABCDEFGH");
    WriteThrough("data.bin", "xy", c.keep);
    EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), c.after) << c.keep;
    EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "data.bin"))) << c.keep;
  }
}

// Written, closed and written again at once: each commit may still be on its way while the
// next write starts on the same temporary.
TEST_F(FileLayer, AFileWrittenAgainRightAfterClosingEndsAsLastWritten) {
  testing::internal::CaptureStdout();
  for (int round = 1; round <= 20; round++) {
    ASSERT_EQ(Core.WriteFile("again.bin"), 1);
    TOLVCore::WriteInt(round);
    TOLVCore::CloseFile();
  }
  // Read back through the layer at once, it is already what was written last.
  ASSERT_EQ(Core.ReadFile("again.bin"), 1);
  EXPECT_EQ(TOLVCore::ReadInt(), 20);
  TOLVCore::CloseFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadWholeFile(Dir / "again.bin"), std::string("\x14\0\0\0", 4));
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "again.bin")));
}

// A new file's first commit may not have landed when it is opened again: the second write still
// starts from its bytes, as it would from any old file.
TEST_F(FileLayer, AWriteStartedBeforeANewFilesFirstCommitKeepsItsBytes) {
  for (int round = 1; round <= 20; round++) {
    const std::string name = "new" + std::to_string(round) + ".bin";
    for (const char* bytes : {"ABCDEFGH", "xy"}) {
      ASSERT_EQ(Core.WriteFile(name), 1);
      TOLVCore::WriteBytes(bytes, static_cast<int>(strlen(bytes)));
      TOLVCore::CloseFile();
    }
    ASSERT_EQ(Core.ReadFile(name), 1);  // waits for the last commit
    TOLVCore::CloseFile();
    EXPECT_EQ(ReadWholeFile(Dir / name), "xyCDEFGH") << "round " << round;
  }
}

TEST_F(FileLayer, ALinkedFileIsReplacedWhereItLivesAndTheLinkStays) {
  ASSERT_EQ(mkdir((Dir / "real").c_str(), 0755), 0);
  const struct {
    const char* name;
    std::string linkTo;  // what the link "save.bin" holds
    const char* hop;     // a second link in between, if any
    bool oldFile;
  } cases[] = {
      {"absolute link", Dir / "real/data.bin", nullptr, true},
      {"relative link", "real/data.bin", nullptr, true},
      {"link to a link", "hop.bin", "real/data.bin", true},
      {"link to a file not made yet", "real/data.bin", nullptr, false},
  };
  for (const auto& c : cases) {
    remove((Dir / "save.bin").c_str());
    remove((Dir / "hop.bin").c_str());
    remove((Dir / "real/data.bin").c_str());
    if (c.oldFile) WriteWholeFile(Dir / "real/data.bin", "old");
    ASSERT_EQ(symlink(c.linkTo.c_str(), (Dir / "save.bin").c_str()), 0);
    if (c.hop) {
      ASSERT_EQ(symlink(c.hop, (Dir / "hop.bin").c_str()), 0);
    }

    EXPECT_EQ(WriteThrough("save.bin", "new"), "") << c.name;
    struct stat info {};
    ASSERT_EQ(lstat((Dir / "save.bin").c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.name;
    EXPECT_EQ(ReadWholeFile(Dir / "real/data.bin"), "new") << c.name;
    EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "save.bin"))) << c.name;
    EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "real/data.bin"))) << c.name;
  }
}

TEST_F(FileLayer, AFileKeepsItsModeAndOneNoOneMayWriteIsLeftAlone) {
  const struct {
    mode_t mode;
    bool replaced;
  } cases[] = {
      {0600, true}, {0640, true}, {0664, true},
      // Made read-only on purpose: the game never writes it, not even as root.
      {0444, false}, {0400, false},
  };
  // A strict mask must not narrow the mode of a file that already exists.
  const mode_t oldMask = umask(077);
  for (const auto& c : cases) {
    remove((Dir / "data.bin").c_str());
    WriteWholeFile(Dir / "data.bin", "old");
    ASSERT_EQ(chmod((Dir / "data.bin").c_str(), c.mode), 0);
    const std::string log = WriteThrough("data.bin", "new");
    EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), c.replaced ? "new" : "old") << std::oct << c.mode;
    EXPECT_EQ(log, c.replaced ? "" : "Error Writing File\n") << std::oct << c.mode;
    EXPECT_EQ(ModeOf(Dir / "data.bin"), c.mode) << std::oct << c.mode;
    EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "data.bin"))) << std::oct << c.mode;
  }
  umask(oldMask);
}

// A full disk or a file-size limit (ulimit -f), hit while the old file's head is copied or
// while writing: the write reports failure, removes its temporary and leaves the old file as it
// was. Each case runs in a child, so a SIGXFSZ that kills would show.
class FailedWrites : public FileLayer {
protected:
  struct Case {
    const char* name;
    size_t oldBytes, newBytes;
  };
  static constexpr Case kCases[] = {
      {"while copying the old head", 40000, 10},
      {"while writing", 4000, 100000},
  };

  void SetUp() override {
    FileLayer::SetUp();
    ASSERT_EQ(mkdir(Folder.c_str(), 0755), 0);
  }

  void ExpectFailureLeavesOldFile(const Case& c, rlim_t sizeLimit) {
    const std::string old(c.oldBytes, 'o');
    WriteWholeFile(Folder + "/data.bin", old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit = {sizeLimit, sizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", Folder.c_str());
      if (!Core.WriteFile("data.bin")) _exit(0);
      const std::string bytes(c.newBytes, 'n');
      TOLVCore::WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
      _exit(ASys.CloseFile_Sys() == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": the failure was reported as success";
    EXPECT_EQ(ReadWholeFile(Folder + "/data.bin"), old) << c.name;
    EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Folder + "/data.bin"))) << c.name;
  }

  const std::string Folder = Dir / "disk";
};

TEST_F(FailedWrites, AFullDiskLeavesTheOldFileAndNoTemporary) {
  constexpr long kSmallDisk = 64 * 1024;
  for (const Case& c : kCases) {
    const ScopedMount disk = ScopedMount::Tmpfs(Folder, kSmallDisk);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
    ExpectFailureLeavesOldFile(c, RLIM_INFINITY);
  }
}

TEST_F(FailedWrites, AFileSizeLimitLeavesTheOldFileAndNoTemporary) {
  constexpr rlim_t kSizeLimit = 16 * 1024;
  for (const Case& c : kCases) ExpectFailureLeavesOldFile(c, kSizeLimit);
}

TEST_F(FileLayer, AnUnfinishedWriteLeavesTheOldFileWhole) {
  WriteWholeFile(Dir / "data.bin", "old contents");
  WriteWholeFile(Dir / "other.bin", "other");

  // Opening another file abandons the write.
  ASSERT_EQ(Core.WriteFile("data.bin"), 1);
  TOLVCore::WriteBytes("NEW", 3);
  ASSERT_EQ(Core.ReadFile("other.bin"), 1);
  EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), "old contents");
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor(Dir / "data.bin")));

  // So does a writer that dies before closing.
  const pid_t child = fork();
  if (child == 0) {
    Core.WriteFile("data.bin");
    TOLVCore::WriteBytes("NEW", 3);
    fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), "old contents");
}

TEST_F(FileLayer, FailedOpensSayWhichKind) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Core.ReadFile("missing.bin"), 0);
  EXPECT_EQ(Core.WriteFile("no/such/folder/file.bin"), 0);
  // The writes that follow a failed open do nothing.
  TOLVCore::WriteInt(1);
  TOLVCore::CloseFile();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Reading File\nError Writing File\n");
}

// Only regular files are written, at the end of any links: a temporary renamed over a device or
// a pipe would replace it (as root, even in /dev), and one left by a crash is never written
// through.
TEST_F(FileLayer, OnlyARegularFileOrANewOneIsWrittenAndOthersAreNamedOnce) {
  ASSERT_EQ(mkfifo((Dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0755), 0);
  const struct {
    const char* name;
    const char* linkTo;  // what the link holds, or nullptr for the thing itself
    const char* refusal;
  } cases[] = {
      {"device.bin", "/dev/null", "a device, not a file"},
      {"pipe", nullptr, "a named pipe, not a file"},
      {"to-pipe.bin", "pipe", "a named pipe, not a file"},
      {"folder", nullptr, "a folder, not a file"},
      {"loop.bin", "loop.bin", "a loop of symbolic links"},
      {"dangling.bin", "made-now.bin", nullptr},
  };
  for (const auto& c : cases) {
    if (c.linkTo) {
      ASSERT_EQ(symlink(c.linkTo, (Dir / c.name).c_str()), 0) << c.name;
    }
    const std::string first = Unnumbered(WriteThrough(c.name, "new"));
    const std::string again = Unnumbered(WriteThrough(c.name, "new"));
    if (c.refusal) {
      EXPECT_EQ(first, "> Refused '" + (Dir / c.name) + "': " + c.refusal +
                           "\nError Writing File\n")
          << c.name;
      EXPECT_EQ(again, "Error Writing File\n") << c.name;
    } else {
      EXPECT_EQ(first + again, "") << c.name;
      EXPECT_EQ(ReadWholeFile(Dir / c.linkTo), "new") << c.name;
    }
  }
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_FALSE(FileExists(TOLVSys::TempNameFor("/dev/null")));

  // A link left under the temporary's name is replaced, not followed.
  WriteWholeFile(Dir / "other.bin", "other");
  ASSERT_EQ(symlink("other.bin", TOLVSys::TempNameFor(Dir / "data.bin").c_str()), 0);
  EXPECT_EQ(WriteThrough("data.bin", "new"), "");
  EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), "new");
  EXPECT_EQ(ReadWholeFile(Dir / "other.bin"), "other");
}

// Reading never waits on a pipe nor reads a device or a folder: each is refused at once.
TEST_F(FileLayer, OnlyARegularFileIsReadAndOthersAreNamedOnce) {
  ASSERT_EQ(mkfifo((Dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((Dir / "folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/dev/zero", (Dir / "zero.bin").c_str()), 0);
  ASSERT_EQ(symlink("loop.bin", (Dir / "loop.bin").c_str()), 0);
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"pipe", "a named pipe, not a file"},
      {"folder", "a folder, not a file"},
      {"zero.bin", "a device, not a file"},
      {"loop.bin", "a loop of symbolic links"},
      {"missing.bin", nullptr},
  };
  for (const auto& c : cases) {
    for (const bool firstTime : {true, false}) {
      testing::internal::CaptureStdout();
      alarm(10);  // a read that waits on the pipe ends the test here
      EXPECT_EQ(Core.ReadFile(c.name), 0) << c.name;
      alarm(0);
      const std::string refused =
          c.refusal && firstTime ? "> Refused '" + (Dir / c.name) + "': " + c.refusal + "\n" : "";
      EXPECT_EQ(Unnumbered(testing::internal::GetCapturedStdout()), refused + "Error Reading File\n")
          << c.name;
    }
  }
}

// An installed copy's folder belongs to the system, so its saves go to the player's data folder
// even where the game could write beside itself (as root).
TEST(InstalledCopy, IsTheInstallFolderAtTheEndOfTheProgramsFolder) {
  const struct {
    const char* baseDir;
    const char* installed;
    bool match;
  } cases[] = {
      {"/usr/libexec/plintor2", "libexec/plintor2", true},
      {"/home/me/prefix/libexec/plintor2/", "libexec/plintor2", true},
      {"/home/me/build", "libexec/plintor2", false},
      {"/home/me/notlibexec/plintor2", "libexec/plintor2", false},
      {"/usr/libexec/plintor2", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOLVSys::InstalledFolder(c.baseDir, c.installed), c.match) << c.baseDir;
}

#ifdef PLINTOR_INSTALLED_FOLDER
TEST_F(FileLayer, AnInstalledCopySavesInTheDataFolderAndSaysSo) {
  const std::string installed = Dir / ("prefix/" PLINTOR_INSTALLED_FOLDER);
  ASSERT_EQ(system(("mkdir -p '" + installed + "'").c_str()), 0);
  snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", installed.c_str());
  const ScopedVariable dataHome("XDG_DATA_HOME", (Dir / "data").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(Core.SaveFolder(), Dir / "data/plintor2");
  EXPECT_EQ(Unnumbered(testing::internal::GetCapturedStdout()),
            "> '" + installed + "' is an installed copy: saves and screenshots go to '" +
                (Dir / "data/plintor2") + "'\n");
  EXPECT_EQ(WriteThrough("Settings.sav", "new"), "");
  EXPECT_EQ(ReadWholeFile(Dir / "data/plintor2/Settings.sav"), "new");
  EXPECT_FALSE(FileExists(installed + "/Settings.sav"));
}
#endif

// Saves go to the user's data folder when the executable's folder cannot take them.
class SaveFolderFallback : public FileLayer {
protected:
  void SetUp() override {
    FileLayer::SetUp();
    // A folder below a plain file can never be written to, not even by root.
    WriteWholeFile(Dir / "plain", "");
    snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", (Dir / "plain/game").c_str());
  }
};

TEST_F(SaveFolderFallback, UsesXdgDataHomeAndSaysSoOnce) {
  const ScopedVariable dataHome("XDG_DATA_HOME", (Dir / "data").c_str());
  testing::internal::CaptureStdout();
  ASSERT_EQ(Core.WriteFile("Settings.sav"), 1);
  TOLVCore::WriteInt(7);
  TOLVCore::CloseFile();
  ASSERT_EQ(Core.ReadFile("Settings.sav"), 1);
  EXPECT_EQ(TOLVCore::ReadInt(), 7);
  TOLVCore::CloseFile();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadWholeFile(Dir / "data/plintor2/Settings.sav"), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(Core.SaveFolder(), Dir / "data/plintor2");
  const size_t first = log.find("saves and screenshots go to '" + (Dir / "data/plintor2") + "'");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("saves and screenshots go to", first + 1), std::string::npos) << log;
}

TEST_F(SaveFolderFallback, UsesTheHomeFolderWithoutXdgDataHome) {
  const ScopedVariable dataHome("XDG_DATA_HOME", nullptr);
  const ScopedVariable home("HOME", (Dir / "home").c_str());
  testing::internal::CaptureStdout();
  ASSERT_EQ(Core.WriteFile("Settings.sav"), 1);
  CloseAndWait(Dir / "home/.local/share/plintor2/Settings.sav");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(FileExists(Dir / "home/.local/share/plintor2/Settings.sav"));
}

// A player whose game folder became read-only keeps the files beside the executable: each is
// read from there until the fallback folder has its own copy, and writes go to the fallback only.
class ReadOnlyGameFolder : public FileLayer {
protected:
  void SetUp() override {
    FileLayer::SetUp();
    ASSERT_EQ(mkdir(Game.c_str(), 0755), 0);
    WriteWholeFile(Game + "/Settings.sav", "beside");
    WriteWholeFile(Game + "/Save.sav", "beside");
    snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", Game.c_str());
  }

  std::string ReadThrough(const std::string& name) {
    if (!Core.ReadFile(name)) return "(none)";
    const std::string line = TOLVCore::ReadLine();
    TOLVCore::CloseFile();
    return line;
  }

  const std::string Game = Dir / "game";
  const std::string Fallback = Dir / "data/plintor2";
  const ScopedVariable DataHome{"XDG_DATA_HOME", (Dir / "data").c_str()};
};

TEST_F(ReadOnlyGameFolder, ReadsFilesBesideTheExecutableUntilTheFallbackHasThem) {
  const ScopedMount readOnly = ScopedMount::ReadOnly(Game);
  if (!readOnly.Mounted()) GTEST_SKIP() << "no read-only mount can be made here (not root?)";
  testing::internal::CaptureStdout();
  ASSERT_EQ(Core.SaveFolder(), Fallback);
  WriteWholeFile(Fallback + "/Save.sav", "fallback");
  const struct {
    const char* name;
    const char* read;
  } cases[] = {
      {"Settings.sav", "beside"},
      {"Save.sav", "fallback"},
      {"Other.sav", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadThrough(c.name), c.read) << c.name;

  ASSERT_EQ(Core.WriteFile("Settings.sav"), 1);
  TOLVCore::WriteLine("written");
  CloseAndWait(Fallback + "/Settings.sav");
  EXPECT_EQ(ReadThrough("Settings.sav"), "written");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadWholeFile(Game + "/Settings.sav"), "beside");
  EXPECT_NE(log.find("> Reading 'Settings.sav' from '" + Game + "' until it is saved\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Reading 'Save.sav'"), std::string::npos) << log;
}

}  // namespace
