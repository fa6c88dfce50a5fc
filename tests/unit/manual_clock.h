// A pacing clock that only the test moves: while one lives, the engine's PaceMills reads it, and
// RestUntil moves it to the deadline instead of sleeping. Deadlines, idle times and frame pacing
// are then tested in no time at all, and a busy machine cannot stretch them.
#pragma once

#include <cstdint>

#include "TOLVCore.h"

class ManualClock {
 public:
  ManualClock() {
    Now() = kStartMs;
    TOLVCore::PaceClock = {[] { return Now(); },
                           [](int64_t ms) {
                             if (ms > Now()) Now() = ms;
                           }};
  }
  ~ManualClock() { TOLVCore::PaceClock = saved; }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Advance(int ms) { Now() += ms; }

 private:
  // Far from 0, where a deadline computed before the clock was set would still look sensible.
  static constexpr int64_t kStartMs = 100000;
  static int64_t& Now() {
    static int64_t ms = kStartMs;
    return ms;
  }
  const TOLVCore::PaceClockSource saved = TOLVCore::PaceClock;
};
