// A small seeded generator for the art and the music: the same seed gives the same numbers
// on every machine and run, which keeps the data folder byte-for-byte reproducible.
#pragma once
#include <cstdint>

class Random {
 public:
  explicit Random(uint32_t seed) : State_((seed * 2654435761u + 12345u) | 1u) {}
  // Next raw 32-bit value (xorshift32).
  uint32_t Next() {
    State_ ^= State_ << 13;
    State_ ^= State_ >> 17;
    State_ ^= State_ << 5;
    return State_;
  }
  // Integer from lo to hi inclusive.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  // Float from 0 up to (not including) 1.
  float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
  // Float from -1 to 1.
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  uint32_t State_;
};
