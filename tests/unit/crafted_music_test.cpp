// Crafted music tracks: Ogg files whose header packets carry impossible lengths and counts (kept
// in tests/fuzz/regressions/ogg_music/). Each must be refused with "Error Opening Ogg", also when
// the allocations its lengths ask for fail, and leave the music free to play the next track. The
// fuzz build replays them under AddressSanitizer with an allocation limit (fuzz_ogg_music).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "TOLVSys_ogg.h"
#include "temp_folder.h"

namespace {

const std::string kFuzzDir = PLINTOR_FUZZ_DIR;
// A refusal may use this much memory beyond what the process already has; the crafted lengths
// asked for gigabytes.
constexpr rlim_t kRefusalHeadroom = rlim_t(64) << 20;

// The four files found by fuzzing the old decoder; later crashers in the folder may be tracks
// that open and fail further on.
std::vector<std::string> CraftedTracks() {
  std::vector<std::string> files;
  for (const char* name : {"ogg-comment-alloc-invalid-free", "ogg-comment-list-null-read",
                           "ogg-vendor-length-huge", "ogg-comment-length-huge"})
    files.push_back(kFuzzDir + "/regressions/ogg_music/" + name + ".ogg");
  return files;
}

rlim_t AddressSpaceInUse() {
  unsigned long pages = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f && fscanf(f, "%lu", &pages) != 1) pages = 0;
  if (f) fclose(f);
  return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

class CraftedMusic : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_EQ(system(("mkdir -p " + Dir / "Data/576/audio").c_str()), 0);
    snprintf(Core.BaseDir, sizeof Core.BaseDir, "%s", Dir.Path.c_str());
    Core.GameNum = 576;
    Core.MusicVol = 1;
    testing::internal::CaptureStdout();
    ASys.OpenAudio_Sys();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(AudioEnabled, 1) << "OpenAL Soft's null device did not open";
  }
  void TearDown() override { ASys.CloseAudio_Sys(); }

  // Puts `source` in the audio folder as `name`, starts it and returns what the engine logged.
  std::string Play(const std::string& source, const std::string& name) {
    WriteWholeFile(Dir / ("Data/576/audio/" + name), ReadWholeFile(source));
    testing::internal::CaptureStdout();
    Core.PlayMusic(name);
    Core.MusicHandler();
    return testing::internal::GetCapturedStdout();
  }

  TempFolder Dir;
  TOLVCore Core;
};

TEST_F(CraftedMusic, EveryCraftedTrackIsRefusedAndTheNextTrackPlays) {
  const std::vector<std::string> tracks = CraftedTracks();
  const std::string realTrack = kFuzzDir + "/corpus/ogg_music/Alive-start.ogg";
  for (const std::string& track : tracks) {
    ASSERT_TRUE(FileExists(track)) << track;
    const std::string log = Play(track, "Alive.ogg");
    EXPECT_NE(log.find("Error Opening Ogg"), std::string::npos) << track << " logged: " << log;
    EXPECT_EQ(ASys.MusicMode, 0) << track;
    Play(realTrack, "Grouped.ogg");
    EXPECT_EQ(ASys.MusicMode, 2) << "a sound track after " << track << " does not stream";
    Core.StopMusic();
  }
}

// In a child process whose address space may grow only a little, a decoder that believed the
// crafted lengths has its allocations fail: the path on which a decoder that cleans up badly frees
// pointers it never set or reads a null list. The file must still simply be refused.
TEST_F(CraftedMusic, RefusalHoldsWhenAllocationsFail) {
  for (const std::string& track : CraftedTracks()) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlim_t limit = AddressSpaceInUse() + kRefusalHeadroom;
      const rlimit space = {limit, limit};
      setrlimit(RLIMIT_AS, &space);
      FILE* file = fopen(track.c_str(), "rb");
      OggStream stream;
      const int opened = file && stream.Open(file);
      _exit(file && !opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << track << " was not refused within " << (kRefusalHeadroom >> 20) << " MiB (status "
        << status << ")";
  }
}

}  // namespace
