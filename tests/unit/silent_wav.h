// A silent mono WAV file, enough for OpenAL Soft's null device to take it as an effect: play
// tests load one into each effect slot and then tell which sounds a frame played.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MyGame.h"
#include "TOLVSys.h"

inline void WriteSilentWav(const std::string& path) {
  const int frames = 64, rate = 22050, dataBytes = frames * 2;
  std::string b = "RIFF";
  const auto put = [&b](int v, int n) {
    for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 255);
  };
  put(36 + dataBytes, 4);
  b += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  b += "data";
  put(dataBytes, 4);
  b += std::string(size_t(dataBytes), '\0');
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

// Makes `base` the game's folder, opens OpenAL Soft's null device and loads a silent effect into
// each slot that play sounds; what the loader prints is swallowed.
inline void OpenAudioWithSilentEffects(const std::string& base) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  const std::string audio = base + "/Data/576/audio";
  ASSERT_EQ(system(("mkdir -p " + audio).c_str()), 0);
  MyGame& game = ThisGame;
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", base.c_str());
  game.GameNum = MyGame::kGameNumber;
  game.SFXVol = 1;
  testing::internal::CaptureStdout();
  // The warnings name the undo key.
  ASys.FillKeyNames();
  ASys.OpenAudio_Sys();
  for (const int slot : {MyGame::kSfxPush, MyGame::kSfxSolved, MyGame::kSfxFell,
                         MyGame::kSfxRestart, MyGame::kSfxUndo}) {
    WriteSilentWav(audio + TOLVCore::fstr("/%02i.wav", slot));
    game.LoadSFX(slot);
  }
  testing::internal::GetCapturedStdout();
}
