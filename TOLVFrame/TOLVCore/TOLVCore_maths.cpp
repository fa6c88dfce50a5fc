// Maths in degrees for a y-down screen, and the square spiral that lays out the level grid.
// The conversion constants are the game's own (0.0174532925 one way, 0.017453 the other), so
// headings come out a hair above the exact value; the game and its saved layouts expect that.
#include <cmath>

#include "TOLVCore.h"

static constexpr float kDegToRad = 0.0174532925f;
static constexpr float kRadPerDeg = 0.017453f;

float TOLVCore::Sin(float a) { return std::sin(a * kDegToRad); }
float TOLVCore::Cos(float a) { return std::cos(a * kDegToRad); }
float TOLVCore::Mod(float a, float b) { return std::fmod(a, b); }
float TOLVCore::Abs(float v) { return std::fabs(v); }
int TOLVCore::Abs(int v) { return v < 0 ? -v : v; }
float TOLVCore::Atan2(float y, float x) { return std::atan2(y, x) / kRadPerDeg; }

float TOLVCore::Atan2(float x1, float y1, float x2, float y2) {
  return std::atan2(x2 - x1, y1 - y2) / kRadPerDeg;
}

float TOLVCore::Dist(float x1, float y1, float x2, float y2) { return Pyth(x2 - x1, y2 - y1); }
float TOLVCore::Pyth(float a, float b) { return std::sqrt(a * a + b * b); }

float TOLVCore::WhichWayDoIGo(float a, float b) { return WhichWayDoIGo(a, b, 0, 359); }

float TOLVCore::WhichWayDoIGo(float a, float b, float lo, float hi) {
  const float range = hi - lo;
  const float span = range + 1;
  auto wrap = [span](float v) {
    const float m = Mod(v, span);
    return m < 0 ? m + span : m;
  };
  const float d = wrap(wrap(b) - wrap(a)) + lo;
  return d > range / 2 + lo ? -(range - d) : d;
}

int TOLVCore::SpiralAt(int x, int y, int w, int h) {
  enum Heading { kUp, kRight, kDown, kLeft };
  const int cx = (w + 1) / 2, cy = (h + 1) / 2;
  int col = cx, row = cy, ring = 0, step = 1;
  Heading heading = kUp;
  for (;;) {
    if (col == x && row == y) return step;
    switch (heading) {
      case kUp:
        --row;
        if (row < cy - ring) {
          ++ring;
          heading = kRight;
        }
        break;
      case kRight:
        ++col;
        if (col == cx + ring) heading = kDown;
        break;
      case kDown:
        ++row;
        if (row == cy + ring) heading = kLeft;
        break;
      case kLeft:
        --col;
        if (col == cx - ring) heading = kUp;
        break;
    }
    if (col < 1 || col > w || row < 1 || row > h) return 0;
    ++step;
  }
}
