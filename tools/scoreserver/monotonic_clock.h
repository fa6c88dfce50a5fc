// Milliseconds on the monotonic clock, which no change of the wall clock moves: for deadlines and
// pauses within one run of the server.
#pragma once

#include <ctime>

inline long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}
