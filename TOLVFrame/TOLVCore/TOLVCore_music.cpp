// Music as the game calls it: one named track of the data folder at a time, Ogg Vorbis or WAV by
// its extension, streamed while the main loop keeps calling MusicHandler.
#include "TOLVCore.h"
#include "TOLVSys.h"

static constexpr float kMinMusicPitch = 0.25f;
static constexpr float kMaxMusicPitch = 4.0f;

static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void TOLVCore::PlayMusic(const string& name) { PlayMusic(name, 1); }

// A name without a known extension starts nothing, and the music playing goes on.
void TOLVCore::PlayMusic(const string& name, int loop) {
  const string file = ForwardSlashes(name);
  const string path = fstr("%s/Data/%i/audio/%s", BaseDir, GameNum, file.c_str());
  if (HasAudioExtension(file, ".ogg")) ASys.PlayMusic_Ogg_Sys(path.c_str(), loop);
  if (HasAudioExtension(file, ".wav")) ASys.PlayMusic_Wav_Sys(path.c_str(), loop);
}

void TOLVCore::StopMusic() { ASys.StopMusicSys(); }

void TOLVCore::MusicHandler() {
  ASys.MusicMaster = MusicVol;
  if (ASys.MusicMode > 0) ASys.HandleMusicSys();
}

void TOLVCore::MusicPitch(float p) { ASys.MusicPitchValue = Clamp(p, kMinMusicPitch, kMaxMusicPitch); }

void TOLVCore::MusicPan(float p) { ASys.MusicPanValue = Clamp(p, -1, 1); }

void TOLVCore::MusicVolume(float v) { ASys.MusicVolumeValue = Clamp(v, 0, 1); }
