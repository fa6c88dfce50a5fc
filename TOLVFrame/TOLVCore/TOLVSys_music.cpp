// Streamed music on voice 31: an Ogg Vorbis or PCM WAV file decoded one block at a time into a
// ring of four OpenAL buffers. The main loop calls HandleMusicSys every pass; each call refills
// at most one buffer that OpenAL has finished with, so decoding cost is spread over the frames.
// Buffers are queued in ring order and finish in that order, so the free ones always start at
// MusicBufferTo. A new stream or a stop closes the previous file and decoder.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys_ogg.h"
#include "TOLVSys_platform.h"
#include "TOLVSys_wav.h"

static constexpr int kMusicVoice = 31;
static constexpr int kOggBlockSamples = 16384;  // interleaved 16-bit samples per Ogg refill
static constexpr long kWavBlockBytes = 16384;

static FILE* MusicFile = nullptr;
static OggStream OggFile;
static ALenum MusicFormat = 0;
static int MusicRate = 0;
static int MusicFreeBuffers = kMusicBuffers;  // ring buffers not queued on the voice
// The WAV stream plays only its data chunk, whole sample frames at a time.
static long WavDataStart = 0, WavDataEnd = 0;
static int WavFrameBytes = 1;

static void CloseMusicFile() {
  OggFile.Close();
  if (MusicFile) fclose(MusicFile);
  MusicFile = nullptr;
}

// Stops the voice and takes every buffer off it, so the ring starts empty.
static void ResetMusicVoice(TOLVSys& sys) {
  alSourceStop(ALsource[kMusicVoice]);
  alSourcei(ALsource[kMusicVoice], AL_BUFFER, 0);
  sys.MusicBufferTo = 0;
  MusicFreeBuffers = kMusicBuffers;
}

// Takes finished buffers off the voice; returns 1 when a ring buffer is free to fill.
static int ReclaimBuffers() {
  ALint processed = 0;
  alGetSourcei(ALsource[kMusicVoice], AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(ALsource[kMusicVoice], 1, &buffer);
    MusicFreeBuffers += 1;
  }
  return MusicFreeBuffers > 0;
}

static void QueueBlock(TOLVSys& sys, const void* data, int bytes) {
  alGetError();
  ALuint buffer = MusicBuffer[sys.MusicBufferTo];
  alBufferData(buffer, MusicFormat, data, bytes, MusicRate);
  alSourceQueueBuffers(ALsource[kMusicVoice], 1, &buffer);
  sys.MusicBufferTo = (sys.MusicBufferTo + 1) % kMusicBuffers;
  MusicFreeBuffers -= 1;
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) TOLVCore::Debuglog(TOLVCore::fstr("Buffer Error %i", error));
}

// Pitch, gain and pan take effect here; a voice that ran dry while refills were held back (the
// game paused or out of focus) starts again with what is queued.
static void ApplyMusicVoice(const TOLVSys& sys) {
  const ALuint voice = ALsource[kMusicVoice];
  alSourcef(voice, AL_PITCH, sys.MusicPitchValue);
  alSourcef(voice, AL_GAIN, sys.MusicVolumeValue * sys.MusicMaster);
  alSource3f(voice, AL_POSITION, -sys.MusicPanValue, 0, 0);
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && MusicFreeBuffers < kMusicBuffers) alSourcePlay(voice);
}

// ===== Ogg Vorbis =====

void TOLVSys::BufferMusic_Ogg_Sys() {
  if (MusicMode != 2 || !ReclaimBuffers()) return;
  std::vector<short> block(kOggBlockSamples);
  int samples = OggFile.Read(block.data(), kOggBlockSamples);
  if (samples == 0 && MusicLoop == 1 && OggFile.Rewind())
    samples = OggFile.Read(block.data(), kOggBlockSamples);
  // The end of a track that does not loop (or cannot be rewound): what is queued plays out.
  if (samples == 0) {
    MusicMode = 0;
    return;
  }
  QueueBlock(*this, block.data(), samples * int(sizeof(short)));
}

void TOLVSys::PlayMusic_Ogg_Sys(const char* path, int loop) {
  if (!AudioEnabled) return;
  StopMusicSys();
  MusicLoop = loop;
  std::string why;
  MusicFile = OpenRegular(path, &why);
  if (!MusicFile && why.empty()) why = strerror(errno);
  if (MusicFile && !OggFile.Open(MusicFile)) why = OggFile.Refusal;
  const int channels = OggFile.Channels;
  MusicFormat = channels == 1 ? AL_FORMAT_MONO16 : (channels == 2 ? AL_FORMAT_STEREO16 : 0);
  // The voice plays mono and stereo only; more channels would fail every upload.
  if (why.empty() && MusicFormat == 0) why = std::to_string(channels) + " channels";
  if (!why.empty()) {
    CloseMusicFile();
    TOLVCore::Debuglog("Error Opening Ogg");
    RefuseFile(path, why);
    return;
  }
  MusicRate = OggFile.Rate;
  MusicPitchValue = 1;
  MusicVolumeValue = 1;
  MusicPanValue = 0;
  MusicMode = 2;
  alGetError();
  BufferMusic_Ogg_Sys();
  ApplyMusicVoice(*this);
  if (alGetError() != AL_NO_ERROR) fprintf(stderr, "Error Opening OGG stream :(\n");
}

// ===== WAV =====

void TOLVSys::BufferMusic_Wav_Sys() {
  if (MusicMode != 1 || !ReclaimBuffers()) return;
  long pos = ftell(MusicFile);
  if (pos >= WavDataEnd && MusicLoop == 1) {
    fseek(MusicFile, WavDataStart, SEEK_SET);
    pos = WavDataStart;
  }
  const long left = WavDataEnd - pos;
  const long want = (left < kWavBlockBytes ? left : kWavBlockBytes) / WavFrameBytes * WavFrameBytes;
  std::vector<char> block(size_t(want > 0 ? want : 0));
  const long got = long(fread(block.data(), 1, block.size(), MusicFile)) / WavFrameBytes * WavFrameBytes;
  if (got <= 0) {
    MusicMode = 0;
    return;
  }
  QueueBlock(*this, block.data(), int(got));
  // A file shorter than its header promises ends here too.
  if (got < want) WavDataEnd = pos + got;
}

void TOLVSys::PlayMusic_Wav_Sys(const char* path, int loop) {
  if (!AudioEnabled) return;
  StopMusicSys();
  MusicLoop = loop;
  std::string why;
  MusicFile = OpenRegular(path, &why);
  if (!MusicFile && why.empty()) why = strerror(errno);
  WavFormat format;
  long chunkEnd = 0;
  const long size = MusicFile && ReadWavFormat(MusicFile, format, &why)
                        ? NextWavData(MusicFile, chunkEnd, &why)
                        : -1;
  // Only PCM the voice can play is streamed; anything else would come out as noise.
  if (size == 0) why = "an empty data chunk";
  if (size > 0 && WavALFormat(format) == 0) {
    why = std::to_string(format.Channels) + " channels of " +
          std::to_string(8 * format.BytesPerSample) + " bits, which the music voice cannot play";
  }
  if (size <= 0 || WavALFormat(format) == 0) {
    CloseMusicFile();
    TOLVCore::Debuglog(TOLVCore::fstr("Error Opening Wave - %s", path));
    RefuseFile(path, why);
    return;
  }
  MusicFormat = WavALFormat(format);
  MusicRate = format.Rate;
  WavFrameBytes = format.Channels * format.BytesPerSample;
  WavDataStart = ftell(MusicFile);
  WavDataEnd = WavDataStart + size;
  MusicPitchValue = 1;
  MusicVolumeValue = 1;
  MusicPanValue = 0;
  MusicMode = 1;
  alGetError();
  BufferMusic_Wav_Sys();
  ApplyMusicVoice(*this);
  if (alGetError() != AL_NO_ERROR) fprintf(stderr, "Error Opening WAV stream :(\n");
}

// ===== Both =====

void TOLVSys::HandleMusicSys() {
  if (!AudioEnabled) return;
  if (MusicMode == 1) BufferMusic_Wav_Sys();
  if (MusicMode == 2) BufferMusic_Ogg_Sys();
  ApplyMusicVoice(*this);
}

void TOLVSys::StopMusicSys() {
  MusicMode = 0;
  MusicBufferTo = 0;
  CloseMusicFile();
  if (AudioEnabled) ResetMusicVoice(*this);
}
