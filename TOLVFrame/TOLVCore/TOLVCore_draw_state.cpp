// The draw state: size, rotation, two colours, line thickness and depth, copied into every record
// the drawing calls queue, plus the clear colour, smoothing and font. Colours are
// clamped to 0..255 and alphas to 0..1 here, never rejected. Nothing but ResetDraw and the
// setters changes the state, so it carries over from one update to the next.
#include <cmath>

#include "TOLVCore.h"
#include "TOLVSys.h"

// Draw-state slots (numbered from 1).
static constexpr int kAlphaA = 1, kRedA = 2, kGreenA = 3, kBlueA = 4;
static constexpr int kAlphaB = 5, kRedB = 6, kGreenB = 7, kBlueB = 8;
static constexpr int kRotation = 9;
static constexpr int kHalfThickness = 10;
static constexpr int kSizeX = 12, kSizeY = 13;
static constexpr int kClearNow = 22, kClearTarget = 25, kClearDivisor = 28;
static constexpr int kDepthX = 32, kDepthY = 33;
static constexpr int kSmoothing = 50;

static constexpr float kMinThickness = 0.05f;
static constexpr int kReadableSlots = 31;
// CLSGradient reaches this far past the canvas edges, further when the picture is shrunk.
static constexpr float kGradientMargin = 8;
static constexpr float kOverscanGradientMargin = 128;

static float Clamp255(float v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
static float AlphaByte(float a) { return Clamp255(a * 255); }

// ---------------------------------------------------------------- size, rotation, thickness

void TOLVCore::ResetDraw() {
  float* d = ASys.DrawSet;
  d[kAlphaA] = d[kRedA] = d[kGreenA] = d[kBlueA] = 255;
  d[kAlphaB] = d[kRedB] = d[kGreenB] = d[kBlueB] = 255;
  d[kRotation] = 0;
  d[kHalfThickness] = 0.5f;
  d[kSizeX] = 1 / ViewScale;
  d[kSizeY] = -1 / ViewScale;
  d[kDepthX] = d[kDepthY] = 0.5f;
}

void TOLVCore::SetSize(float s) { SetSize(s, s); }

// Sizes are kept divided by ViewScale so that a record's extent comes out in canvas units.
void TOLVCore::SetSize(float sx, float sy) {
  ASys.DrawSet[kSizeX] = sx / ViewScale;
  ASys.DrawSet[kSizeY] = -(sy / ViewScale);
}

void TOLVCore::SetRot(float deg) { ASys.DrawSet[kRotation] = deg; }

void TOLVCore::SetLineThickness(float t) {
  ASys.DrawSet[kHalfThickness] = (t > kMinThickness ? t : kMinThickness) * 0.5f;
}

void TOLVCore::SetDepth(float dx, float dy) {
  ASys.DrawSet[kDepthX] = dx;
  ASys.DrawSet[kDepthY] = dy;
}

// ---------------------------------------------------------------- colours

void TOLVCore::SetCol(float r, float g, float b) {
  float* d = ASys.DrawSet;
  d[kRedA] = d[kRedB] = Clamp255(r);
  d[kGreenA] = d[kGreenB] = Clamp255(g);
  d[kBlueA] = d[kBlueB] = Clamp255(b);
}

void TOLVCore::SetCol(float r, float g, float b, float a) {
  SetCol(r, g, b);
  SetAlpha(a);
}

void TOLVCore::SetGradient(float r1, float g1, float b1, float a1, float r2, float g2, float b2,
                           float a2) {
  float* d = ASys.DrawSet;
  d[kAlphaB] = AlphaByte(a1);
  d[kRedB] = Clamp255(r1);
  d[kGreenB] = Clamp255(g1);
  d[kBlueB] = Clamp255(b1);
  d[kAlphaA] = AlphaByte(a2);
  d[kRedA] = Clamp255(r2);
  d[kGreenA] = Clamp255(g2);
  d[kBlueA] = Clamp255(b2);
}

void TOLVCore::SetAlpha(float a) { ASys.DrawSet[kAlphaA] = ASys.DrawSet[kAlphaB] = AlphaByte(a); }

void TOLVCore::Ink(int n) {
  static constexpr float kPalette[10][3] = {
      {0, 0, 0},   {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {0, 255, 0},
      {0, 255, 255}, {0, 0, 255}, {180, 0, 255}, {255, 0, 180}, {255, 255, 255},
  };
  // A negative remainder falls to the last row, white.
  const int row = n % 10 < 0 ? 9 : n % 10;
  SetCol(kPalette[row][0], kPalette[row][1], kPalette[row][2], 1);
}

void TOLVCore::HSV2RGB(double h, double s, double v) {
  h = std::fmod(h, 360.0);
  if (h >= 360) h = 0;
  const double sector = h / 60;
  const int i = int(sector);
  const double f = sector - i;
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  double r = v, g = p, b = q;
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: break;
  }
  SetCol(float(r * 255), float(g * 255), float(b * 255), 1);
}

float TOLVCore::GetCol(int i) const {
  return i >= 0 && i < kReadableSlots ? ASys.DrawSet[i + 1] : 0;
}

// ---------------------------------------------------------------- smoothing and font

void TOLVCore::Smooth(int n) { ASys.DrawSet[kSmoothing] = float(n); }

void TOLVCore::SetFont(int slot) { ASys.FontSlot = slot; }

// ---------------------------------------------------------------- clear colour

static void SetClearColour(float r, float g, float b, float divisor) {
  float* d = ASys.DrawSet;
  d[kClearNow] = d[kClearTarget] = Clamp255(r);
  d[kClearNow + 1] = d[kClearTarget + 1] = Clamp255(g);
  d[kClearNow + 2] = d[kClearTarget + 2] = Clamp255(b);
  d[kClearDivisor] = divisor;
}

void TOLVCore::CLS(float r, float g, float b) { SetClearColour(r, g, b, 1); }

void TOLVCore::FadeCLS(float r, float g, float b, float speed) {
  float* d = ASys.DrawSet;
  d[kClearTarget] = Clamp255(r);
  d[kClearTarget + 1] = Clamp255(g);
  d[kClearTarget + 2] = Clamp255(b);
  d[kClearDivisor] = speed > 1 ? speed : 1;
}

void TOLVCore::SetCLSRot(float deg, float lo, float hi) {
  lo = Clamp255(lo);
  hi = Clamp255(hi);
  const float d = hi - lo;
  SetClearColour(lo + d + d * Sin(deg), lo + d + d * Sin(deg + 120), lo + d + d * Sin(deg + 240), 1);
}

void TOLVCore::CLSGradient(float r1, float g1, float b1, float a1, float r2, float g2, float b2,
                           float a2) {
  SetGradient(r1, g1, b1, a1, r2, g2, b2, a2);
  const float m = Overscan > 0 ? kOverscanGradientMargin : kGradientMargin;
  const float w = float(CanvasW), h = float(CanvasH);
  Quad(w + m, h + m, w + m, -m, -m, -m, -m, h + m);
}
