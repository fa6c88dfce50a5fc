// The engine's own random generators: a seeded table-driven mixer that gives the same sequence on
// every machine (levels reseed it to get their looks back), and a clock-mixed one for variation
// that must not disturb the seeded sequence. All arithmetic is 32-bit signed with C remainders.
#include <cmath>
#include <cstdint>

#include "TOLVCore.h"

static int jRand_Seed = 0;
static int jRand_Count = 0;
static int jRand_Bit = 0;
static int jRand_Plus = 0;
static int jRand_Out = 0;
static int jRand_tSeed = 0;

// 256 printable bytes from '0' to 'p'; the mixers index it as signed bytes.
static const char jRand_Txt[257] =
    "4gN5GNGUHO<0dVWN^l^83k4k:2DeQSVm5J1=0HXATi[XK`RYLQoFb^OjooM7I[;E"
    ">=QnUL=mGVHjZN1cD_AgYC]h=BZMcnIRa?U2T3A]cMGEn0Vf5B>8_Udl[ETd>8YK"
    "Dg[9RWM@l^2:iBFQ:<k7;JSakl@@m;p_P5YaPhIRDSb:04fXHihdjC?Kf4bECL3F"
    "@B7_nIZ?`L<JgPXoZa3WPO1`SC`K>26Q9gecj9Fg]e;<66AT8J7mi]e1Wh?bf6O9";

static constexpr int kPlusModA = 13817278;
static constexpr int kPlusModB = 15215178;
static constexpr int kOutModA = 371716;
static constexpr int kOutRange = 1310725;

// Sums with the clock wrap in 32 bits as they always did, without signed overflow: the clock
// passes 2^30 ms after twelve days of play.
static int Wrapped(int64_t v) { return int32_t(uint32_t(v)); }

// A negative seed makes the index negative; it wraps into the table instead of reading before it.
static int T(int i) { return static_cast<signed char>(jRand_Txt[((i % 256) + 256) % 256]); }

int TOLVCore::SeedRnd(int s) {
  jRand_Seed = s;
  jRand_Bit = s % 256;
  jRand_Plus = s / 256 + GameNum;
  jRand_Count = 0;
  jRand_Out = 0;
  return jRand_Plus;
}

int TOLVCore::SeedRnd() { return SeedRnd(Mills()); }

float TOLVCore::Rnd(float lo, float hi) {
  jRand_Count += 7;
  if (jRand_Count < 0) jRand_Count = 0;
  jRand_Bit = (jRand_Bit + jRand_Plus) % 256;
  jRand_Plus = (T(jRand_Bit) + jRand_Count + jRand_Plus) % kPlusModA;
  jRand_Bit = (jRand_Bit + jRand_Plus) % 256;
  jRand_Plus = (T(jRand_Bit) + jRand_Plus + jRand_Seed) % kPlusModB;
  jRand_Bit = (jRand_Bit + jRand_Plus + jRand_Count) % 256;
  jRand_Out = T(jRand_Count % 256) + T(jRand_Bit);
  jRand_Out = (jRand_Out * 16 + jRand_Bit + jRand_Count) % kOutModA;
  jRand_Out = (jRand_Out * 1024 + jRand_Plus) % kOutRange;
  const float f = float(jRand_Out / 1310725.0);
  return (hi - lo) * f + lo;
}

float TOLVCore::Rnd(float x) { return Rnd(0, x); }

int TOLVCore::Rand(float a, float b) { return int(std::floor(Rnd(a, float(b + 0.9999)))); }

int TOLVCore::Rand(float x) { return Rand(0, x); }

float TOLVCore::tRnd(float lo, float hi) {
  const int p = jRand_Plus;
  jRand_tSeed += 1;
  const int m = Mills();
  const int n = Wrapped(int64_t(Mills()) + 37171);
  const int i1 = Wrapped(int64_t(m) + n + 2 * int64_t(p)) % 256;
  const int p1 = Wrapped(int64_t(T(i1)) + m + p) % kPlusModA;
  const int i2 = (i1 + p1) % 256;
  const int p2 = (T(i2) + p1 + jRand_tSeed) % kPlusModB;
  const int i3 = Wrapped(int64_t(i2) + p2 + m) % 256;
  int o = Wrapped((int64_t(T(m % 256)) + T(i3) + jRand_tSeed) * 16 + i3 + m) % kOutModA;
  o = (o * 1024 + p2 + 7 * jRand_tSeed) % kOutRange;
  return (hi - lo) * float(o / 1310725.0) + lo;
}

float TOLVCore::tRnd(float x) { return tRnd(0, x); }

int TOLVCore::tRand(float a, float b) { return int(std::floor(tRnd(a, float(b + 0.9999)))); }

int TOLVCore::tRand(float x) { return tRand(0, x); }
