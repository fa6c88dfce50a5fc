// Level files are read only when they are regular files of a sane size, whether named on the
// command line or found in a Levels folder: a device, a named pipe or a huge file is refused at
// once with its reason on screen, and a file of very many levels keeps only the first of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "MyGame.h"
#include "game_folder.h"

namespace {

constexpr long kOneGibibyte = 1L << 30;

bool Told(const std::string& text) {
  for (const std::string& line : ThisGame.NoticeLines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(LevelFileGuards, OddFilesAreRefusedWithTheirReasonOnScreen) {
  GameFolder folder;
  const std::string pipe = folder / "pipe.txt", huge = folder / "huge.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  // Sparse: a gibibyte that takes no room on the disk.
  WriteWholeFile(huge, "");
  ASSERT_EQ(truncate(huge.c_str(), kOneGibibyte), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {folder / "missing.txt", "No such file or directory"},
      {pipe, "a named pipe, not a file"},
      {"/dev/zero", "a device, not a file"},
      {"/dev/urandom", "a device, not a file"},
      {huge, "1024.0 MiB, more than the 4 MiB a file may hold"},
  };
  for (const Case& c : cases) {
    ThisGame.NoticeLines.clear();
    testing::internal::CaptureStdout();
    const bool opened = ThisGame.OpenLevelFile(c.path);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened) << c.path;
    EXPECT_TRUE(Told(c.reason)) << c.path << "\n" << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.path << "\n" << log;
  }
}

TEST(LevelFileGuards, LevelsPastTheCapAreLeftOutAndCounted) {
  GameFolder folder;
  const int levels = 5000;
  std::string text;
  for (int i = 0; i < levels; ++i) text += "#####\n#@$.#\n#####\n\n";
  WriteWholeFile(folder / "many.txt", text);
  ThisGame.NoticeLines.clear();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ThisGame.OpenLevelFile(folder / "many.txt"));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ThisGame.FileLevels.size(), size_t(PlayRecords::kMaxLevels));
  const int leftOut = levels - PlayRecords::kMaxLevels;
  EXPECT_TRUE(Told(std::to_string(leftOut) + " left out")) << log;
  EXPECT_NE(log.find("levels 4097 to 5000 left out"), std::string::npos) << log;
}

}  // namespace
