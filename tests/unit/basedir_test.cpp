// Where the game looks for its data: the folder of the real executable, found through the
// kernel's link to the running program, so a symbolic link on the PATH still leads to the data;
// the program path only when that link can't be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "TOLVCore.h"

namespace {

// A link path that never exists, standing for a system without /proc.
constexpr const char* kNoSelfLink = "/nonexistent/self/exe";

// A scratch folder for links, removed with everything in it.
struct BaseDirFromLink : testing::Test {
  std::string dir;
  void SetUp() override {
    char name[] = "/tmp/basedir_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // Makes dir/name a symbolic link to target and returns its path.
  std::string Link(const std::string& name, const std::string& target) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
    return path;
  }
};

}  // namespace

TEST(BaseDir, WithoutTheSelfLinkIsThePartOfTheProgramPathBeforeTheLastSeparatorOrDot) {
  TOLVCore core;
  const struct { std::string path, dir; } cases[] = {
      {"/opt/game/run", "/opt/game"},
      {"run", "."},
      {"", "."},
      {"C:\\Games\\Plintor\\plintor2.exe", "C:\\Games\\Plintor"},
      {"/mixed\\dir/bin\\game", "/mixed\\dir/bin"},
      {"/plintor2", ""},
  };
  for (const auto& c : cases) {
    core.SetBaseDir(c.path.c_str(), kNoSelfLink);
    EXPECT_EQ(std::string(core.BaseDir), c.dir) << c.path;
  }
}

TEST(BaseDir, AnOverlongPathIsCutToTheBufferNeverWrittenPastIt) {
  TOLVCore core;
  const std::string path = "/" + std::string(3 * TOLVCore::kBaseDirSize, 'd') + "/game";
  core.SetBaseDir(path.c_str(), kNoSelfLink);
  EXPECT_EQ(std::string(core.BaseDir).size(), size_t(TOLVCore::kBaseDirSize - 1));
}

TEST_F(BaseDirFromLink, TheSelfLinkWinsOverWhateverNameTheProgramWasStartedBy) {
  TOLVCore core;
  const std::string self = Link("exe", "/usr/libexec/plintor2/plintor2");
  // A bare command found on the PATH, a link in another folder, a relative path.
  for (const char* started : {"plintor2", "/usr/bin/plintor2", "./plintor2"}) {
    core.SetBaseDir(started, self.c_str());
    EXPECT_EQ(std::string(core.BaseDir), "/usr/libexec/plintor2") << started;
  }
}

TEST(BaseDir, TheRunningProgramIsFoundFromProcEvenWhenStartedByABareName) {
  char self[TOLVCore::kBaseDirSize] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string folder = std::string(self).substr(0, std::string(self).rfind('/'));
  TOLVCore core;
  core.SetBaseDir("plintor2");
  EXPECT_EQ(std::string(core.BaseDir), folder);
}
