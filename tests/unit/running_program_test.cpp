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
struct RunningProgramLink : testing::Test {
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

TEST_F(RunningProgramLink, WinsOverWhateverNameTheProgramWasStartedBy) {
  const std::string self = Link("exe", "/usr/libexec/plintor2/plintor2");
  TOLVCore core;
  // A bare command found on the PATH, a link in another folder, a relative path.
  for (const char* started : {"plintor2", "/usr/games/plintor2", "./plintor2"}) {
    const std::string real = TOLVCore::RunningProgramPath(started, self.c_str());
    EXPECT_EQ(real, "/usr/libexec/plintor2/plintor2") << started;
    core.SetBaseDir(real.c_str());
    EXPECT_EQ(std::string(core.BaseDir), "/usr/libexec/plintor2") << started;
  }
}

TEST(RunningProgramPath, IsTheProgramPathWithoutTheSelfLink) {
  for (const char* started : {"plintor2", "/opt/game/plintor2", ""})
    EXPECT_EQ(TOLVCore::RunningProgramPath(started, kNoSelfLink), started);
}

TEST(RunningProgramPath, FindsThisProgramThroughProcEvenWhenGivenABareName) {
  char self[TOLVCore::kBaseDirSize] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(TOLVCore::RunningProgramPath("plintor2"), self);
}
