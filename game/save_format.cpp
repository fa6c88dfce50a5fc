// The checksum arithmetic of the save file. The products wrap in 32 bits and the running value
// is reduced through a single-precision remainder; the saver and the loader both come here, so
// they can never disagree about it.
#include "save_format.h"

#include <cmath>
#include <cstdint>

namespace SaveFormat {

static constexpr float kBlockModulus = 37171652.0f;
static constexpr float kGroupModulus = 37961356.0f;

static int Wrapped(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e) {
  const uint32_t x = uint32_t(a) * uint32_t(b) + uint32_t(c) * uint32_t(d) + uint32_t(e);
  return int32_t(x);
}

Coefficients CoefficientsFor(int userDate, int userTime, int gameNum) {
  return {userDate % 5 + 3, userTime % 4 + 4, gameNum % 6 + 2};
}

int FoldBlock(int c, const Coefficients& k, int gameNum, int id, int v) {
  const int x = Wrapped(int64_t(k.K2) + id, k.K3, int64_t(gameNum) + v, k.K1, c);
  return int(std::fmod(float(x), kBlockModulus));
}

int FoldGroup(int c, const Coefficients& k, int gameNum, int index, int v) {
  if (v == 0) return c;
  const int x = Wrapped(int64_t(k.K3) + index, k.K2, int64_t(gameNum) + v, k.K1, c);
  return int(std::fmod(float(x), kGroupModulus));
}

int SettingsUserCheck(int userDate, int userTime, int userRand) {
  return userDate % 37171 + userTime % 17021 + userRand % 53496;
}

int SaveUserCheck(int userDate, int userTime, int userRand) {
  return userRand % 17021 + userDate % 53496 + userTime % 37171;
}

Identity IdentityAt(const int* settings, int first) {
  return {settings[first], settings[first + 1], settings[first + 2]};
}

Identity SavedIdentity(const int* settings) {
  const Identity copy = IdentityAt(settings, kSavedUserDate);
  if (settings[kSavedUserCheck] != SaveUserCheck(copy.Date, copy.Time, copy.Rand)) return {};
  return copy;
}

// The int at byte `at`, little-endian; no value past the end.
static int IntAt(const std::vector<unsigned char>& bytes, size_t at) {
  if (at + 4 > bytes.size()) return kNoValue;
  const uint32_t u = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                     (uint32_t(bytes[at + 3]) << 24);
  return int32_t(u);
}

SaveRead ReadSaveBytes(const std::vector<unsigned char>& bytes, int gameNum, int* settings,
                       int* progress) {
  SaveRead read;
  read.Short = bytes.size() < size_t(kSaveFileBytes);
  read.Failed = read.Short;
  size_t at = 0;
  for (int id = kSettingsInFile; id < kSettingsCount; id++, at += 4) {
    const int v = IntAt(bytes, at);
    if (v > kNoValue) settings[id] = v;
  }
  // The block checksum that follows is not verified.
  read.Writer = SavedIdentity(settings);
  if (read.Writer.Empty()) read.Writer = IdentityAt(settings, kUserDate);
  const Coefficients k = CoefficientsFor(read.Writer.Date, read.Writer.Time, gameNum);
  int groups = 0;
  int running = 0;
  at = kProgressAt;
  for (int i = 0; i < kProgressInts; i++, at += 4) {
    const int v = IntAt(bytes, at);
    if (v > kNoValue) progress[i] = v;
    running = FoldGroup(running, k, gameNum, i, v);
    if (!EndsGroup(i)) continue;
    const int stored = IntAt(bytes, at + 4);
    if (stored != running && stored != kNoValue) read.Failed = true;
    // The next group starts after this one's checksum.
    at = size_t(kFirstGroupAt + kGroupBytes * groups) - 4;
    groups += 1;
    running = 0;
  }
  // The final checksum is not verified.
  return read;
}

}  // namespace SaveFormat
