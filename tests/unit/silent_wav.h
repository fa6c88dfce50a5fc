// A silent mono WAV file, enough for OpenAL Soft's null device to take it as an effect: play
// tests load one into each effect slot and then tell which sounds a frame played.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
