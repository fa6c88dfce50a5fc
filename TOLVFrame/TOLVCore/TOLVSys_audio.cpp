// The OpenAL device: 32 voices (0..30 for effects, 31 for music) and the four music buffers.
// When any step fails audio stays off and every sound and music call is silent. Closing stops
// the music and releases every voice and buffer before the device goes.
#include <AL/efx.h>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

// The game feeds no effect slots (reverb and the like), so its voices need no sends to them:
// OpenAL Soft keeps the state of every send of each of its 256 voices, about 0.75 MB.
static constexpr ALCint kContextAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};

ALCdevice* ALdev = nullptr;
ALCcontext* ALctx = nullptr;
ALuint ALsource[kVoices] = {};
ALuint MusicBuffer[kMusicBuffers] = {};
int AudioEnabled = 0;

void TOLVSys::OpenAudio_Sys() {
  AudioEnabled = 0;
  ALdev = alcOpenDevice(nullptr);
  if (!ALdev) {
    TOLVCore::Debuglog("Audio Device Error");
    return;
  }
  ALctx = alcCreateContext(ALdev, kContextAttributes);
  if (!ALctx || !alcMakeContextCurrent(ALctx)) {
    TOLVCore::Debuglog("Audio Context Issue");
    return;
  }
  TOLVCore::Debuglog("OpenAL Audio Engaged!");
  AudioEnabled = 1;
  alGetError();
  // No voice holds an effect yet; slot 0 is a real slot, so "none" is -1.
  for (int& slot : ALsourcebuffer) slot = -1;
  ALChannel = 0;
  alGenSources(kVoices, ALsource);
  for (ALuint& buffer : MusicBuffer) alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    TOLVCore::Debuglog("Error with Audio Buffers");
    AudioEnabled = 0;
  }
  const ALfloat orientation[6] = {0, 0, 1, 0, 1, 0};
  alListener3f(AL_POSITION, 0, 0, 1);
  alListener3f(AL_VELOCITY, 0, 0, 0);
  alListenerfv(AL_ORIENTATION, orientation);
}

void TOLVSys::CloseAudio_Sys() {
  TOLVCore::Debuglog("Closing OpenAL Audio");
  if (ALctx) {
    StopMusicSys();
    alDeleteSources(kVoices, ALsource);
    ReleaseEffects_Sys();
    alDeleteBuffers(kMusicBuffers, MusicBuffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ALctx);
  }
  if (ALdev) alcCloseDevice(ALdev);
  ALctx = nullptr;
  ALdev = nullptr;
  AudioEnabled = 0;
}
