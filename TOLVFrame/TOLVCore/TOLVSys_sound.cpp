// Sound effects: PCM WAV files loaded whole into numbered OpenAL buffers and played on a ring of
// 31 voices, so a new effect never waits: it takes the next voice and cuts off what it played.
// Without an audio device files are still read and checked, but nothing is kept or heard.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"
#include "TOLVSys_wav.h"

ALuint ALbuffer[TOLVSys::kEffectSlots] = {};

static constexpr float kMinPitch = 0.25f;
static constexpr float kMaxPitch = 16.0f;

static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

static void LogALError(const char* what) {
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) TOLVCore::Debuglog(TOLVCore::fstr("%s %i", what, error));
}

// Stops every voice still playing the slot and gives the slot a fresh, empty buffer.
static void RenewBuffer(TOLVSys& sys, int slot) {
  alGetError();
  for (int v = 0; v < TOLVSys::kEffectVoices; ++v) {
    if (sys.ALsourcebuffer[v] != slot) continue;
    TOLVCore::Debuglog(TOLVCore::fstr("Freeing Buffer %i", v));
    alSourceStop(ALsource[v]);
    sys.ALsourcebuffer[v] = -1;
    alSourcei(ALsource[v], AL_BUFFER, 0);
  }
  LogALError("Source->Buffer Error");
  if (sys.ALbufferActive[slot] == 1) {
    alDeleteBuffers(1, &ALbuffer[slot]);
    sys.ALbufferActive[slot] = 0;
    LogALError("Delete Buffer Error");
  }
  alGenBuffers(1, &ALbuffer[slot]);
  sys.ALbufferActive[slot] = 1;
  LogALError("Generate Buffer Error");
}

// Hands one data chunk to the slot's buffer, cut to whole sample frames.
static void PostData(TOLVSys& sys, int slot, const WavFormat& format, std::vector<char>& data) {
  const int frameBytes = format.Channels * format.BytesPerSample;
  const int size = int(data.size()) / frameBytes * frameBytes;
  int* record = sys.SFXData[slot];
  record[0] = size;
  record[1] = size / frameBytes;
  record[2] = format.Channels;
  record[3] = format.BytesPerSample;
  record[4] = format.Rate;
  if (AudioEnabled) {
    alBufferData(ALbuffer[slot], WavALFormat(format), data.data(), size, format.Rate);
    TOLVCore::Debuglog(TOLVCore::fstr("     Load %i bytes", size));
    LogALError("Post Error");
  } else {
    TOLVCore::Debuglog(TOLVCore::fstr("     Load %i bytes", size));
  }
}

void TOLVSys::GetWAV(int slot, const char* path) {
  if (slot < 0 || slot >= kEffectSlots) return;
  if (AudioEnabled) RenewBuffer(*this, slot);
  std::string why;
  FILE* f = OpenRegular(path, &why);
  if (!f) {
    TOLVCore::Debuglog("Error Opening Wave");
    RefuseFile(path, why.empty() ? strerror(errno) : why);
    return;
  }
  WavFormat format;
  int posted = 0;
  if (ReadWavFormat(f, format, &why)) {
    long chunkEnd = 0;
    for (long size = NextWavData(f, chunkEnd, &why); size >= 0;
         size = NextWavData(f, chunkEnd, &why)) {
      std::vector<char> data(size_t(size), 0);
      data.resize(fread(data.data(), 1, data.size(), f));
      PostData(*this, slot, format, data);
      posted += 1;
      fseek(f, chunkEnd, SEEK_SET);
    }
  }
  fclose(f);
  // A file that gave no sound at all says why, once.
  if (posted == 0) RefuseFile(path, why);
}

void TOLVSys::PlayWAV(int slot, float pitch, float vol, float pan, int loop) {
  if (!AudioEnabled || slot < 0 || slot >= kEffectSlots || ALbufferActive[slot] != 1) return;
  const int v = (ALChannel + 1) % kEffectVoices;
  ALChannel = v;
  ALsourcebuffer[v] = slot;
  const ALuint voice = ALsource[v];
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, ALint(ALbuffer[slot]));
  alSourcef(voice, AL_PITCH, Clamp(pitch, kMinPitch, kMaxPitch));
  alSourcef(voice, AL_GAIN, Clamp(vol, 0, 1));
  alSource3f(voice, AL_POSITION, -Clamp(pan, -1, 1), 0, 0);
  alSourcei(voice, AL_LOOPING, loop == 1 ? AL_TRUE : AL_FALSE);
  alSourcePlay(voice);
}

void TOLVSys::ReleaseEffects_Sys() {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    if (ALbufferActive[slot] != 1) continue;
    alDeleteBuffers(1, &ALbuffer[slot]);
    ALbufferActive[slot] = 0;
  }
}
