// The draw state: size, rotation, two colours and line thickness, combined into every record
// the drawing calls queue. Colours are clamped to 0..255 and alphas to 0..1 here, never rejected.
#include "TOLVCore.h"
#include "TOLVSys.h"

static float Clamp255(float v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void TOLVCore::ResetDraw() {
  float* d = ASys.DrawSet;
  d[1] = d[2] = d[3] = d[4] = 255;
  d[5] = d[6] = d[7] = d[8] = 255;
  d[9] = 0;
  d[10] = 0.5f;
  d[12] = 1 / ViewScale;
  d[13] = -1 / ViewScale;
  d[32] = d[33] = 0.5f;
}

void TOLVCore::SetSize(float s) { SetSize(s, s); }

void TOLVCore::SetSize(float sx, float sy) {
  ASys.DrawSet[12] = sx / ViewScale;
  ASys.DrawSet[13] = -(sy / ViewScale);
}

void TOLVCore::SetRot(float deg) { ASys.DrawSet[9] = deg; }

void TOLVCore::SetCol(float r, float g, float b) {
  float* d = ASys.DrawSet;
  d[2] = d[6] = Clamp255(r);
  d[3] = d[7] = Clamp255(g);
  d[4] = d[8] = Clamp255(b);
}

void TOLVCore::SetCol(float r, float g, float b, float a) {
  SetCol(r, g, b);
  ASys.DrawSet[1] = ASys.DrawSet[5] = Clamp255(a * 255);
}
