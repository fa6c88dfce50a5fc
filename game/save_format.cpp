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

}  // namespace SaveFormat
