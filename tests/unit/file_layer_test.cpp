// The one-file-at-a-time file layer: little-endian ints, the bulk buffer's bound, lines, the
// messages of failed opens, writes that replace a file only when closed, and the fallback
// folder for an executable folder that cannot be written to.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"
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

  TempFolder Dir;
  TOLVCore Core;
};

TEST_F(FileLayer, IntsAreLittleEndianAndReadsPastTheEndGiveNoValue) {
  ASSERT_EQ(Core.WriteFile("ints.bin"), 1);
  TOLVCore::WriteInt(0x01020304);
  TOLVCore::WriteInt(-2);
  TOLVCore::WriteBytes("xy", 2);
  TOLVCore::CloseFile();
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
  TOLVCore::CloseFile();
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
  TOLVCore::CloseFile();
  const std::string bytes = ReadWholeFile(Dir / "bulk.bin");
  ASSERT_EQ(bytes.size(), 19992u + 4u);
  EXPECT_EQ(bytes.substr(19992), std::string("\xFF\xFF\xFF\xFF", 4));
}

TEST_F(FileLayer, WritingOverALongerFileKeepsItsTail) {
  WriteWholeFile(Dir / "data.bin", "ABCDEFGH");
  ASSERT_EQ(Core.WriteFile("data.bin"), 1);
  TOLVCore::WriteBytes("xy", 2);
  TOLVCore::CloseFile();
  EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), "xyCDEFGH");
  EXPECT_FALSE(FileExists(Dir / "data.bin.tmp"));
}

TEST_F(FileLayer, AnUnfinishedWriteLeavesTheOldFileWhole) {
  WriteWholeFile(Dir / "data.bin", "old contents");
  WriteWholeFile(Dir / "other.bin", "other");

  // Opening another file abandons the write.
  ASSERT_EQ(Core.WriteFile("data.bin"), 1);
  TOLVCore::WriteBytes("NEW", 3);
  ASSERT_EQ(Core.ReadFile("other.bin"), 1);
  EXPECT_EQ(ReadWholeFile(Dir / "data.bin"), "old contents");
  EXPECT_FALSE(FileExists(Dir / "data.bin.tmp"));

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
  TOLVCore::CloseFile();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(FileExists(Dir / "home/.local/share/plintor2/Settings.sav"));
}

}  // namespace
