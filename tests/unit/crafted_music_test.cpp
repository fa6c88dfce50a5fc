// Crafted music tracks: Ogg files whose header packets carry impossible lengths and counts (kept
// in tests/fuzz/regressions/ogg_music/). Each must be refused with "Error Opening Ogg", also when
// the allocations its lengths ask for fail, and leave the music free to play the next track. The
// fuzz build replays them under AddressSanitizer with an allocation limit (fuzz_ogg_music).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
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

  // Starts the file already in the audio folder as `name`; returns what the engine logged.
  std::string PlayInPlace(const std::string& name) {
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

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting from 0.
uint32_t OggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (const char c : page) {
    crc ^= uint32_t(uint8_t(c)) << 24;
    for (int bit = 0; bit < 8; bit++) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The seed track with its identification header's sample rate replaced, and its first page's
// checksum made right again, so only the rate is wrong.
std::string WithSampleRate(uint32_t rate) {
  std::string track = ReadWholeFile(kFuzzDir + "/corpus/ogg_music/Alive-start.ogg");
  constexpr size_t kCrcAt = 22, kSegmentsAt = 26, kRateInPacket = 12;
  const size_t segments = uint8_t(track[kSegmentsAt]);
  size_t pageEnd = kSegmentsAt + 1 + segments;
  for (size_t i = 0; i < segments; i++) pageEnd += uint8_t(track[kSegmentsAt + 1 + i]);
  const size_t packet = track.find("\x01vorbis");
  for (int b = 0; b < 4; b++) track[packet + kRateInPacket + b] = char(rate >> (8 * b));
  track.replace(kCrcAt, 4, 4, '\0');
  const uint32_t crc = OggCrc(track.substr(0, pageEnd));
  for (int b = 0; b < 4; b++) track[kCrcAt + b] = char(crc >> (8 * b));
  return track;
}

// A track whose rate OpenAL cannot take is refused when it starts, named once with the reason,
// instead of failing every buffer ("Buffer Error" 60 times a second); so is music that is no
// music, or a named pipe in its place.
TEST_F(CraftedMusic, UnplayableTracksAreRefusedByNameOnce) {
  WriteWholeFile(Dir / "rate.ogg", WithSampleRate(0xFFFFFFFFu));
  WriteWholeFile(Dir / "text.ogg", "no music here");
  WriteWholeFile(Dir / "text.wav", "no music here");
  // A PCM format chunk of 65,535 channels, with every other number 0.
  using namespace std::string_literals;
  WriteWholeFile(Dir / "channels.wav", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\xFF\xFF"s +
                                           std::string(12, '\0') + "data\0\0\0\0"s);
  ASSERT_EQ(mkfifo((Dir / "Data/576/audio/pipe.ogg").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* opening;  // the design's line
    const char* reason;
  } cases[] = {
      {"rate.ogg", "Error Opening Ogg", "a sample rate of 4294967295 Hz"},
      {"text.ogg", "Error Opening Ogg", "not Ogg Vorbis"},
      {"pipe.ogg", "Error Opening Ogg", "a named pipe, not a file"},
      {"text.wav", "Error Opening Wave - ", "not a RIFF file"},
      {"channels.wav", "Error Opening Wave - ", "65535 channels at 0 Hz and 0 bits a sample"},
  };
  for (const auto& c : cases) {
    const std::string path = Dir / ("Data/576/audio/" + std::string(c.name));
    for (const int time : {1, 2}) {
      alarm(10);  // waiting on the pipe ends the test here
      const std::string log =
          FileExists(Dir / c.name) ? Play(Dir / c.name, c.name) : PlayInPlace(c.name);
      alarm(0);
      for (int frame = 0; frame < 60; frame++) Core.MusicHandler();
      EXPECT_NE(log.find(c.opening), std::string::npos) << c.name << log;
      const std::string line = "> Refused '" + path + "': " + c.reason + "\n";
      EXPECT_EQ(log.find(line) != std::string::npos, time == 1) << c.name << log;
      EXPECT_EQ(log.find("Buffer Error"), std::string::npos) << c.name << log;
      EXPECT_EQ(ASys.MusicMode, 0) << c.name;
    }
  }
  // The same track at a rate it can have plays.
  WriteWholeFile(Dir / "fine.ogg", WithSampleRate(44100));
  Play(Dir / "fine.ogg", "fine.ogg");
  EXPECT_EQ(ASys.MusicMode, 2);
  Core.StopMusic();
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
