// Set-up shared by the sound and music harnesses: OpenAL Soft's null device (real voices and
// buffers, no sound card) and the data folder's audio/ folder in the scratch folder. Inputs are
// whole files, exactly as they would lie in the data folder.
#pragma once

#include <cstdlib>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "fuzz_support.h"

// The most refills one input may ask of a stream, so each run stays short.
static constexpr int kMaxRefills = 16;

inline TOLVCore& AudioCore() {
  static TOLVCore core;
  return core;
}

inline int OpenNullAudio() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  TOLVCore& core = AudioCore();
  snprintf(core.BaseDir, sizeof core.BaseDir, "%s", Scratch().Path.c_str());
  core.GameNum = 576;
  core.SFXVol = 1;
  core.MusicVol = 1;
  ASys.OpenAudio_Sys();
  FUZZ_CHECK(AudioEnabled == 1);
  return system(("mkdir -p " + Scratch() / "Data/576/audio").c_str());
}

// Writes `bytes` to the audio folder as `name`, plays it as music and refills it, then stops.
// The file's last byte also chooses whether it loops and how many refills it gets, so a real file
// is an input as it stands.
inline void StreamMusic(const char* name, const std::string& bytes) {
  WriteWholeFile(Scratch() / ("Data/576/audio/" + std::string(name)), bytes);
  const uint8_t choice = bytes.empty() ? 0 : uint8_t(bytes.back());
  const int refills = (choice >> 1) % kMaxRefills;
  TOLVCore& core = AudioCore();
  core.PlayMusic(name, choice & 1);
  for (int i = 0; i < refills; ++i) core.MusicHandler();
  core.StopMusic();
  FUZZ_CHECK(ASys.MusicMode == 0);
}
