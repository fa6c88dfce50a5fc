// Sound effects and the music controls on OpenAL Soft's null device (real voices and buffers, no
// sound card): the WAV loader on small files the tests write, the voice ring and the clamps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

namespace {

// A RIFF WAVE file as bytes, with the knobs the loader has to cope with.
struct WavSpec {
  int format = 1;
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  int fmtSize = 16;
  int listBytes = -1;  // a LIST chunk of this many bytes before the data, or none
  int frames = 100;
};

// Writes `v` in `bytes` bytes little-endian, low byte first, as RIFF keeps integers: 22050
// (0x5622) with 4 bytes becomes 0x22, 0x56, 0, 0.
void PutInt(std::string& s, int v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 255);
}

// The body is built first so the RIFF size field can be its length, the file size minus the 8
// bytes of "RIFF" and the field. Byte rate and block align follow from the spec: stereo 16-bit at
// 22050 Hz gives 88200 and 4.
std::string BuildWav(const WavSpec& w) {
  std::string body = "WAVEfmt ";
  PutInt(body, w.fmtSize, 4);
  PutInt(body, w.format, 2);
  PutInt(body, w.channels, 2);
  PutInt(body, w.rate, 4);
  PutInt(body, w.rate * w.channels * w.bits / 8, 4);
  PutInt(body, w.channels * w.bits / 8, 2);
  PutInt(body, w.bits, 2);
  // Zero bytes pad the format chunk out to `fmtSize`, so 18 adds two bytes the loader must skip.
  body += std::string(size_t(w.fmtSize - 16), '\0');
  if (w.listBytes >= 0) {
    body += "LIST";
    PutInt(body, w.listBytes, 4);
    // RIFF chunks are padded to even lengths, so 27 declared bytes are followed by 28. A loader
    // that skips only the declared size lands one byte short of "data".
    body += std::string(size_t(w.listBytes + (w.listBytes & 1)), 'x');
  }
  // Defaults give 100 * 1 * 16 / 8 = 200 bytes; stereo 16-bit gives 400.
  const int dataBytes = w.frames * w.channels * w.bits / 8;
  body += "data";
  PutInt(body, dataBytes, 4);
  for (int i = 0; i < dataBytes; ++i) body += char(i * 37);
  std::string file = "RIFF";
  PutInt(file, int(body.size()), 4);
  return file + body;
}

// An ASSERT in a void function returns from it, so a failed open writes nothing and the test goes
// on failed.
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

class SoundTest : public ::testing::Test {
 protected:
  // ALSOFT_DRIVERS must be set before the device opens for OpenAL Soft to pick its null backend.
  // mkdtemp gives each test its own folder, and 576 in the path matches GameNum.
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    char pattern[] = "/tmp/plintor_sound_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    audioDir = base + "/Data/576/audio";
    ASSERT_EQ(system(("mkdir -p " + audioDir).c_str()), 0);
    snprintf(core.BaseDir, sizeof core.BaseDir, "%s", base.c_str());
    core.GameNum = 576;
    core.SFXVol = 1;
    ASys.OpenAudio_Sys();
    // Without an open device every AL query below would read nothing, so the test stops here.
    ASSERT_EQ(AudioEnabled, 1) << "OpenAL Soft's null device did not open";
  }
  // Audio is closed before the folder is removed; a test that closes it itself reopens it so this
  // close stays paired.
  void TearDown() override {
    ASys.CloseAudio_Sys();
    ASSERT_EQ(system(("rm -rf " + base).c_str()), 0);
  }
  // Loads `bytes` as audio/name into `slot` and returns what the engine logged.
  std::string Load(int slot, const std::string& name, const std::string& bytes) {
    WriteFile(audioDir + "/" + name, bytes);
    testing::internal::CaptureStdout();
    core.LoadSFX(slot, name);
    return testing::internal::GetCapturedStdout();
  }
  // Reads one float property of the AL source behind voice index `voice`; 0 if the query sets
  // nothing.
  float SourceFloat(int voice, ALenum what) {
    ALfloat v = 0;
    alGetSourcef(ALsource[voice], what, &v);
    return v;
  }

  TOLVCore core;
  std::string base, audioDir;
};

// Each case loads into its own slot, from 10 up, so no record or buffer is left from the case
// before.
TEST_F(SoundTest, LoaderWalksChunksAndReadsEveryPcmLayout) {
  struct Case {
    const char* what;
    WavSpec spec;
    int bytes, frames, channels, bytesPerSample;
  };
  WavSpec mono16, fmt18, list, oddList, stereo8, stereo16;
  fmt18.fmtSize = 18;
  list.listBytes = 26;
  oddList.listBytes = 27;  // odd chunks carry a pad byte
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo16.channels = 2;
  const Case cases[] = {
      {"16-byte format chunk", mono16, 200, 100, 1, 2},
      {"18-byte format chunk", fmt18, 200, 100, 1, 2},
      {"LIST chunk before the data", list, 200, 100, 1, 2},
      {"odd-sized LIST chunk", oddList, 200, 100, 1, 2},
      {"stereo 8-bit", stereo8, 200, 100, 2, 1},
      {"stereo 16-bit", stereo16, 400, 100, 2, 2},
  };
  int slot = 10;
  for (const Case& c : cases) {
    const std::string log = Load(slot, "fx.wav", BuildWav(c.spec));
    // The slot's record holds data bytes, frames, channels, bytes per sample and rate, in that
    // order.
    const int* record = ASys.SFXData[slot];
    EXPECT_EQ(record[0], c.bytes) << c.what;
    EXPECT_EQ(record[1], c.frames) << c.what;
    EXPECT_EQ(record[2], c.channels) << c.what;
    EXPECT_EQ(record[3], c.bytesPerSample) << c.what;
    EXPECT_EQ(record[4], 22050) << c.what;
    EXPECT_NE(log.find(TOLVCore::fstr("     Load %i bytes", c.bytes)), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << c.what << ": " << log;
    ALint size = 0;
    alGetBufferi(ALbuffer[slot], AL_SIZE, &size);
    EXPECT_EQ(size, c.bytes) << c.what;
    slot += 1;
  }
}

// A 24-bit file is read but refused by OpenAL, leaving a zero-sized buffer. A float file (format
// 3) is not PCM, so no data is loaded, though the slot's buffer still counts as active.
TEST_F(SoundTest, FilesTheVoiceCannotPlayLoadNothing) {
  WavSpec bits24, floats;
  bits24.bits = 24;
  floats.format = 3;
  floats.bits = 32;
  const std::string postError = Load(20, "deep.wav", BuildWav(bits24));
  EXPECT_NE(postError.find("Post Error"), std::string::npos) << postError;
  ALint size = -1;
  alGetBufferi(ALbuffer[20], AL_SIZE, &size);
  EXPECT_EQ(size, 0);

  const std::string nonPcm = Load(21, "float.wav", BuildWav(floats));
  EXPECT_EQ(nonPcm.find("Load "), nonPcm.find("Load Wave"));  // only the request line
  EXPECT_EQ(ASys.SFXData[21][0], 0);
  EXPECT_EQ(ASys.ALbufferActive[21], 1);  // an empty buffer: playing it is silent

  testing::internal::CaptureStdout();
  core.LoadSFX(22, "absent");
  const std::string missing = testing::internal::GetCapturedStdout();
  EXPECT_NE(missing.find("Error Opening Wave"), std::string::npos) << missing;
}

// A file that gives no sound says so in one line naming it and the reason, once however often it
// is loaded; a named pipe in its place is refused without waiting for a writer.
TEST_F(SoundTest, RefusedFilesAreNamedOnceWithTheReason) {
  // 65535 channels with a zero rate make the byte rate and block align fields meaningless.
  WavSpec noChannels;
  noChannels.channels = 65535;
  noChannels.rate = 0;
  std::string huge = BuildWav(WavSpec{});
  // The data chunk's size, the last 4 bytes before the samples, claims 4 GiB.
  huge.replace(huge.find("data") + 4, 4, "\xFF\xFF\xFF\xFF");
  WriteFile(audioDir + "/huge.wav", huge);
  WriteFile(audioDir + "/channels.wav", BuildWav(noChannels));
  WriteFile(audioDir + "/text.wav", "just some text, no sound");
  // The first 36 bytes are the RIFF header (12) and the 16-byte format chunk with its 8-byte
  // header; the data chunk is cut off entirely.
  WriteFile(audioDir + "/nodata.wav", BuildWav(WavSpec{}).substr(0, 36));
  ASSERT_EQ(mkfifo((audioDir + "/pipe.wav").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"huge.wav", "a 'data' chunk declaring 4294967295 bytes"},
      {"channels.wav", "65535 channels at 0 Hz and 16 bits a sample"},
      {"text.wav", "not a RIFF file"},
      {"nodata.wav", "no data chunk"},
      {"pipe.wav", "a named pipe, not a file"},
      {"absent.wav", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const std::string line = "> Refused '" + audioDir + "/" + c.name + "': " + c.reason + "\n";
    // Each name is loaded twice: the refusal line must appear on the first load only.
    for (const int time : {1, 2}) {
      testing::internal::CaptureStdout();
      // SIGALRM's default action ends the process, so a load blocked opening the pipe fails the
      // run after 10 seconds.
      alarm(10);  // waiting on the pipe ends the test here
      core.LoadSFX(30, c.name);
      alarm(0);
      const std::string log = testing::internal::GetCapturedStdout();
      const size_t named = log.find(line);
      EXPECT_EQ(named != std::string::npos, time == 1) << c.name << " " << time << log;
      // Searches past the expected line, or from the start when it is absent, so any other
      // "Refused" line fails.
      EXPECT_EQ(log.find("Refused", named == std::string::npos ? 0 : named + line.size()),
                std::string::npos)
          << c.name << log;
      EXPECT_EQ(log.find("Load 0 bytes"), std::string::npos) << c.name << log;
    }
    EXPECT_EQ(ASys.SFXData[30][0], 0) << c.name;
  }
}

// A slot number alone resolves to a two-digit name, 7 to 07.wav. A backslash in a name reaches a
// subfolder, and an upper-case extension is accepted.
TEST_F(SoundTest, NamesResolveInsideTheAudioFolder) {
  const std::string wav = BuildWav(WavSpec{});
  WriteFile(audioDir + "/07.wav", wav);
  ASSERT_EQ(system(("mkdir -p " + audioDir + "/sub").c_str()), 0);
  WriteFile(audioDir + "/sub/blip.wav", wav);
  testing::internal::CaptureStdout();
  core.LoadSFX(7);
  core.LoadSFX(8, "sub\\blip");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ASys.SFXData[7][1], 100) << log;
  EXPECT_EQ(ASys.SFXData[8][1], 100) << log;
  EXPECT_NE(log.find("Load SFX   : 7"), std::string::npos);
  EXPECT_NE(log.find("Load Wave sub\\blip to 8"), std::string::npos);
  Load(3, "blip.WAV", wav);
  EXPECT_EQ(ASys.SFXData[3][1], 100);
}

// The first play lands on voice 1 and 30 more bring the ring to 0, so the ring runs over voices 0
// to 30. Voice 31 keeps -1 through 100 more plays. Those leave the counter at 100 % 31 = 7, and
// playing an empty slot must not move it.
TEST_F(SoundTest, EffectsTakeTheNextOf31VoicesAndNeverTheMusicVoice) {
  Load(1, "fx.wav", BuildWav(WavSpec{}));
  core.PlaySFX(1);
  EXPECT_EQ(ASys.ALChannel, 1);
  EXPECT_EQ(ASys.ALsourcebuffer[1], 1);
  for (int i = 2; i <= 31; ++i) core.PlaySFX(1);
  EXPECT_EQ(ASys.ALChannel, 0);
  for (int i = 0; i < 100; ++i) core.PlaySFX(1);
  EXPECT_EQ(ASys.ALsourcebuffer[31], -1);
  core.PlaySFX(50);  // an empty slot takes no voice
  EXPECT_EQ(ASys.ALChannel, 100 % 31);
}

TEST_F(SoundTest, PitchVolumeAndPanAreClamped) {
  Load(1, "fx.wav", BuildWav(WavSpec{}));
  struct Case {
    float pitch, vol, pan;
    float wantPitch, wantGain, wantX;
  };
  // Pitch is clamped to 0.25..16 and gain to 0..1. Pan is clamped to -1..1 and becomes the negated
  // X position: 3 gives -1, -0.5 gives 0.5.
  const Case cases[] = {
      {20, 0.5f, 0, 16, 0.5f, 0},
      {0.1f, 2, 3, 0.25f, 1, -1},
      {1, -1, -0.5f, 1, 0, 0.5f},
  };
  for (const Case& c : cases) {
    core.PlaySFX(1, c.pitch, c.vol, c.pan);
    const int v = ASys.ALChannel;
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_PITCH), c.wantPitch) << c.pitch;
    EXPECT_FLOAT_EQ(SourceFloat(v, AL_GAIN), c.wantGain) << c.vol;
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(ALsource[v], AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, c.wantX) << c.pan;
  }
}

TEST_F(SoundTest, ReloadingAPlayingSlotStopsItsVoiceFirst) {
  const std::string wav = BuildWav(WavSpec{});
  Load(4, "loop.wav", wav);
  // The fifth argument 1 makes the voice loop, so only the reload can stop it.
  core.PlaySFX(4, 1, 1, 0, 1);
  const int voice = ASys.ALChannel;
  ALint looping = 0, state = 0;
  alGetSourcei(ALsource[voice], AL_LOOPING, &looping);
  EXPECT_EQ(looping, AL_TRUE);
  const std::string log = Load(4, "loop.wav", wav);
  EXPECT_NE(log.find(TOLVCore::fstr("Freeing Buffer %i", voice)), std::string::npos) << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  alGetSourcei(ALsource[voice], AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_STOPPED);
  EXPECT_EQ(ASys.ALsourcebuffer[voice], -1);
  EXPECT_EQ(ASys.SFXData[4][1], 100);
}

// Slot 104 shows the release covers high slots too. Audio is reopened afterwards so TearDown's
// close has a device to close.
TEST_F(SoundTest, ClosingReleasesEveryEffectBuffer) {
  Load(5, "a.wav", BuildWav(WavSpec{}));
  Load(104, "b.wav", BuildWav(WavSpec{}));
  ASys.CloseAudio_Sys();
  EXPECT_EQ(ASys.ALbufferActive[5], 0);
  EXPECT_EQ(ASys.ALbufferActive[104], 0);
  ASys.OpenAudio_Sys();
}

// Music pitch is clamped to 0.25..4, pan to -1 and above, and volume to 1 and below. A name with
// no extension logs nothing, while missing .ogg and .wav files each log an open error. After all
// three, no music mode is set.
TEST_F(SoundTest, MusicControlsClampAndUnknownNamesStartNothing) {
  core.MusicPitch(10);
  EXPECT_EQ(ASys.MusicPitchValue, 4.0f);
  core.MusicPitch(0);
  EXPECT_EQ(ASys.MusicPitchValue, 0.25f);
  core.MusicPan(-3);
  EXPECT_EQ(ASys.MusicPanValue, -1.0f);
  core.MusicVolume(1.5f);
  EXPECT_EQ(ASys.MusicVolumeValue, 1.0f);
  testing::internal::CaptureStdout();
  core.PlayMusic("theme");
  core.PlayMusic("absent.ogg");
  core.PlayMusic("absent.wav", 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.find("theme"), std::string::npos);
  EXPECT_NE(log.find("Error Opening Ogg"), std::string::npos) << log;
  EXPECT_NE(log.find("Error Opening Wave - " + audioDir + "/absent.wav"), std::string::npos) << log;
  EXPECT_EQ(ASys.MusicMode, 0);
}

// Runs without the fixture, so AudioEnabled is 0 only when any earlier test closed its device.
// StopMusic twice checks that a second stop with nothing playing does nothing.
TEST(SoundWithoutDevice, CallsAreSilentAndHarmless) {
  ASSERT_EQ(AudioEnabled, 0);
  TOLVCore core;
  testing::internal::CaptureStdout();
  core.LoadSFX(1, "nothing");
  core.PlaySFX(1);
  core.PlayMusic("nothing.ogg");
  core.MusicHandler();
  core.StopMusic();
  core.StopMusic();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Error Opening Wave"), std::string::npos);
  EXPECT_EQ(ASys.ALbufferActive[1], 0);
  EXPECT_EQ(ASys.MusicMode, 0);
}

}  // namespace
