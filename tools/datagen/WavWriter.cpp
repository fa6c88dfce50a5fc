// Writes mono 16-bit PCM RIFF WAVE files: the plain 16-byte format chunk and one data chunk,
// the layout the engine's effect loader reads. Samples are clipped to -1..1 before conversion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "FileWriters.h"

namespace {
// Appends lowest byte first, as RIFF requires: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBytesPerSample = 2;
  // Two bytes per mono sample, so 1000 samples give 2000 data bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBytesPerSample * kChannels;
  std::vector<uint8_t> file;
  // 44 is the header: 12 bytes of RIFF and WAVE, 24 of the format chunk, 8 of the data chunk's tag
  // and size.
  file.reserve(44 + dataBytes);
  PutTag(file, "RIFF");
  // The RIFF size leaves out its own tag and size field: 1000 samples give 2036 here, in a
  // 2044-byte file.
  PutU32(file, 36 + dataBytes);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  PutU32(file, 16);
  PutU16(file, 1);  // PCM
  PutU16(file, kChannels);
  PutU32(file, static_cast<uint32_t>(sampleRate));
  PutU32(file, static_cast<uint32_t>(sampleRate) * kChannels * kBytesPerSample);
  PutU16(file, kChannels * kBytesPerSample);
  PutU16(file, 8 * kBytesPerSample);
  PutTag(file, "data");
  PutU32(file, dataBytes);
  for (const float s : samples) {
    // Full scale maps to ±32767, and lround rounds halves away from zero, so 0.5 gives 16383.5 and
    // then 16384.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Going through int16_t keeps the two's-complement bits: -1 is written as FF FF.
    PutU16(file, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose flushes buffered bytes, so a failed close fails the write too, even when fwrite took
  // everything.
  return std::fclose(f) == 0 && ok;
}
