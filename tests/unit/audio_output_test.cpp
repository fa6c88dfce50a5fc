// What really comes out of the speakers: OpenAL Soft's wave device writes the mixed output to a
// file in real time, and the tests measure how long it is audible. The effect and the music
// tracks are sine tones the tests write themselves (the Ogg ones with the Vorbis encoder).
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTone = 440;
constexpr float kAmplitude = 0.5f;
constexpr int kWindowMs = 10;
constexpr int kAudiblePeak = 1000;  // of 32767
constexpr int kHandlerMs = 10;      // how often the test plays the main loop's music call

// Writes the low byte first, as every WAV field is little-endian: v = 0x1234 with two bytes gives
// 0x34 then 0x12.
void PutInt(std::string& s, int v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 255);
}

// A 16-bit PCM WAV of a sine tone.
std::string ToneWav(double seconds, int channels) {
  // 0.3 s gives 13,230 frames; each channel gets the same sample, so a mono 0.3 s tone has 26,460
  // data bytes.
  const int frames = int(seconds * kRate);
  std::string data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      PutInt(data, int(32767 * kAmplitude * std::sin(2 * M_PI * kTone * i / kRate)), 2);
  std::string wav = "RIFF";
  // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body (8
  // + 16) and the data chunk header (8), which is 36, plus the samples.
  PutInt(wav, int(36 + data.size()), 4);
  wav += "WAVEfmt ";
  PutInt(wav, 16, 4);
  // Format 1 is plain PCM; the byte rate and block align below follow from 16-bit samples, so two
  // bytes per channel per frame.
  PutInt(wav, 1, 2);
  PutInt(wav, channels, 2);
  PutInt(wav, kRate, 4);
  PutInt(wav, kRate * channels * 2, 4);
  PutInt(wav, channels * 2, 2);
  PutInt(wav, 16, 2);
  wav += "data";
  PutInt(wav, int(data.size()), 4);
  return wav + data;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  // A fatal assertion in a helper returns only from the helper, so on failure nothing is written
  // and the calling test carries on to its own checks.
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// The pageout call hands back only full pages; the flush call also forces out a partly filled one,
// which is needed after the headers and once more at the end so no packet is left behind.
void WritePages(ogg_stream_state& stream, FILE* out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    fwrite(page.header, 1, size_t(page.header_len), out);
    fwrite(page.body, 1, size_t(page.body_len), out);
  }
}

// An Ogg Vorbis file of a sine tone.
void WriteToneOgg(const std::string& path, double seconds, int channels) {
  FILE* out = fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  vorbis_info info;
  vorbis_info_init(&info);
  ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, kRate, 0.3f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 576);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  WritePages(stream, out, true);
  const int frames = int(seconds * kRate);
  // The whole tone goes into one analysis buffer; the second wrote call with 0 frames marks the
  // end of the stream, so the encoder releases its last blocks.
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      buffer[c][i] = kAmplitude * float(std::sin(2 * M_PI * kTone * i / kRate));
  vorbis_analysis_wrote(&dsp, frames);
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  // Each block is analysed and its packets pushed into the stream; full pages are written as they
  // fill.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      WritePages(stream, out, false);
    }
  }
  WritePages(stream, out, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  fclose(out);
}

// The device's output file: 16-bit stereo frames after the RIFF header.
struct Output {
  std::vector<short> samples;
  int channels = 0;
  // Milliseconds of output in 10 ms windows whose peak is clearly above silence.
  int AudibleMs() const {
    // The window is 44 frames per millisecond times 10 ms, so 880 samples in stereo; the integer
    // division drops the 100 left-over frames of each second.
    const size_t window = size_t(kRate / 1000 * kWindowMs * channels);
    int audible = 0;
    // A trailing part shorter than a window is not counted.
    for (size_t start = 0; start + window <= samples.size(); start += window) {
      int peak = 0;
      for (size_t i = start; i < start + window; ++i) peak = std::max(peak, std::abs(int(samples[i])));
      if (peak > kAudiblePeak) audible += kWindowMs;
    }
    return audible;
  }
  // 88,200 stereo samples give 44,100 frames, that is 1,000 ms; with no fmt chunk read, channels
  // stays 0 and the result is 0.
  int TotalMs() const { return channels ? int(samples.size() / size_t(channels) * 1000 / kRate) : 0; }
};

Output ReadOutput(const std::string& path) {
  Output out;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return out;
  char tag[5] = {};
  unsigned size = 0;
  // Skips "RIFF", its size and "WAVE" to reach the first chunk header.
  fseek(f, 12, SEEK_SET);
  while (fread(tag, 1, 4, f) == 4 && fread(&size, 4, 1, f) == 1) {
    if (std::string(tag) == "fmt ") {
      std::vector<unsigned char> fmt(size);
      if (fread(fmt.data(), 1, size, f) != size) break;
      // In the fmt body, channels sit at byte 2 and bits per sample at byte 14.
      out.channels = fmt[2] | fmt[3] << 8;
      const int bits = fmt[14] | fmt[15] << 8;
      EXPECT_EQ(bits, 16) << "the wave device should write 16-bit samples";
      continue;
    }
    if (std::string(tag) == "data") {
      out.samples.resize(size / 2);
      // Shrinks to what was actually read, so a data size larger than the file leaves only the
      // samples present.
      out.samples.resize(fread(out.samples.data(), 2, out.samples.size(), f));
      break;
    }
    // Any other chunk is passed over by its stated size.
    fseek(f, long(size), SEEK_CUR);
  }
  fclose(f);
  return out;
}

// Counts the process's open descriptors; the count also holds "." and ".." and the listing's own
// handle, but the tests compare only two counts, so that offset cancels.
int OpenFiles() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) count += 1;
    closedir(dir);
  }
  return count;
}

// Each test opens its own wave device, plays, and measures the file once the device is closed.
class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plintor_audio_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    // The tracks go where the core looks with this BaseDir and GameNum 576, set below.
    audioDir = base + "/Data/576/audio";
    ASSERT_EQ(system(("mkdir -p " + audioDir).c_str()), 0);
    // OpenAL Soft reads its configuration once per process, so the output file is fixed per
    // process; each device opened truncates it.
    static const std::string output = std::string("/tmp/plintor_wave_") + std::to_string(getpid()) + ".wav";
    static const std::string config = output + ".conf";
    outputPath = output;
    WriteFile(config, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                      "[wave]\nfile = " + output + "\n");
    // Both variables must be set before the device is opened, since that is when OpenAL Soft reads
    // them.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", config.c_str(), 1);
    snprintf(core.BaseDir, sizeof core.BaseDir, "%s", base.c_str());
    core.GameNum = 576;
    core.SFXVol = 1;
    core.MusicVol = 1;
    ReopenDevice();
  }
  void ReopenDevice() {
    // Captures the open's log so a failed open shows it in the assertion message.
    testing::internal::CaptureStdout();
    ASys.OpenAudio_Sys();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(AudioEnabled, 1) << "OpenAL Soft's wave device did not open: " << log;
  }
  void TearDown() override {
    if (AudioEnabled) ASys.CloseAudio_Sys();
    // Removes the scratch folder, the wave output and its configuration.
    ASSERT_EQ(system(("rm -rf " + base + " " + outputPath + " " + outputPath + ".conf").c_str()), 0);
  }
  // Runs the main loop's music call for `ms` milliseconds of wall-clock time.
  void Stream(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      core.MusicHandler();
      usleep(kHandlerMs * 1000);
    }
  }
  Output Finish() {
    // Closes the device before reading, so the measurement sees everything the device wrote.
    ASys.CloseAudio_Sys();
    return ReadOutput(outputPath);
  }

  TOLVCore core;
  std::string base, audioDir, outputPath;
};

TEST_F(AudioOutputTest, AnEffectIsHeardForItsLength) {
  WriteFile(audioDir + "/01.wav", ToneWav(0.3, 1));
  core.LoadSFX(1);
  core.PlaySFX(1, 1.0f);
  // Waits twice the tone's length so the file also holds silence after it; 300 ± 30 ms allows
  // three 10 ms windows of slack.
  usleep(600 * 1000);
  const Output out = Finish();
  printf("effect: audible %d ms of %d ms written\n", out.AudibleMs(), out.TotalMs());
  ASSERT_EQ(out.channels, 2);
  EXPECT_GE(out.TotalMs(), 500);
  EXPECT_NEAR(out.AudibleMs(), 300, 30) << "of " << out.TotalMs() << " ms written";
}

TEST_F(AudioOutputTest, TracksPlayTheirLengthAndStopUnlessLooping) {
  struct Case {
    const char* name;
    double seconds;
    int channels;
    int loop;
    int streamMs;
    int audibleMin, audibleMax;
  };
  // Each non-looping case streams well past its length, so a track that stopped shows only its own
  // length audible; the looping one must stay audible for nearly all of 1,500 ms.
  const Case cases[] = {
      {"stereo.ogg", 1.0, 2, 0, 1600, 950, 1050},
      {"mono.ogg", 1.0, 1, 0, 1600, 950, 1050},  // whole decoded blocks, not half of each
      {"short.ogg", 0.4, 2, 1, 1500, 1350, INT_MAX},  // wraps three times and more
      {"tone.wav", 0.7, 1, 0, 1200, 650, 750},
  };
  for (const Case& c : cases) {
    const std::string path = audioDir + "/" + c.name;
    if (std::string(c.name).find(".ogg") != std::string::npos)
      WriteToneOgg(path, c.seconds, c.channels);
    else
      WriteFile(path, ToneWav(c.seconds, c.channels));
    core.PlayMusic(c.name, c.loop);
    ASSERT_GT(ASys.MusicMode, 0) << c.name;
    Stream(c.streamMs);
    EXPECT_EQ(ASys.MusicMode > 0, c.loop == 1) << c.name << ": only a looping track keeps streaming";
    const Output out = Finish();
    printf("%s: audible %d ms of %d ms written\n", c.name, out.AudibleMs(), out.TotalMs());
    EXPECT_GE(out.AudibleMs(), c.audibleMin) << c.name << " of " << out.TotalMs() << " ms written";
    EXPECT_LE(out.AudibleMs(), c.audibleMax) << c.name << " of " << out.TotalMs() << " ms written";
    // Finish closed the device; reopening truncates the output file, so each case is measured on
    // its own.
    ReopenDevice();
  }
}

TEST_F(AudioOutputTest, StoppingTwiceIsHarmlessAndSilencesTheTrack) {
  WriteToneOgg(audioDir + "/theme.ogg", 1.0, 2);
  // Counted before playing, so an equal count after the stops means the stream released its file.
  const int files = OpenFiles();
  core.PlayMusic("theme.ogg");
  Stream(400);
  core.StopMusic();
  core.StopMusic();
  EXPECT_EQ(ASys.MusicMode, 0);
  EXPECT_EQ(OpenFiles(), files) << "the stream's file stays open after a stop";
  // Streaming after the stops checks that the handler does not bring the track back; only the
  // first 400 ms should be audible.
  Stream(400);
  const Output out = Finish();
  printf("stopped: audible %d ms of %d ms written\n", out.AudibleMs(), out.TotalMs());
  EXPECT_NEAR(out.AudibleMs(), 400, 60) << "of " << out.TotalMs() << " ms written";
}

TEST_F(AudioOutputTest, ANewTrackReplacesThePlayingOne) {
  WriteToneOgg(audioDir + "/one.ogg", 1.0, 2);
  WriteToneOgg(audioDir + "/two.ogg", 0.5, 2);
  const int files = OpenFiles();
  core.PlayMusic("one.ogg", 0);
  Stream(300);
  core.PlayMusic("two.ogg", 0);
  // Exactly one more file than before: the second track's is open and the first's has been closed.
  EXPECT_EQ(OpenFiles(), files + 1) << "the first track's file stays open";
  Stream(900);
  const Output out = Finish();
  printf("replaced: audible %d ms of %d ms written\n", out.AudibleMs(), out.TotalMs());
  // 0.3 s of the first track, then the whole second one.
  EXPECT_NEAR(out.AudibleMs(), 800, 60) << "of " << out.TotalMs() << " ms written";
}

}  // namespace
