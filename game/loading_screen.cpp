// The loading screen, drawn once per loader step: a dark gradient, the engine logo assembling
// itself tile by tile in a diagonal wave, and a "Loading..." caption that fades out. It keeps no
// state and reads no input: every frame is a function of LoadTo and the canvas size alone.
#include "MyGame.h"

// The engine logo is a sheet of 25 x 25 tiles, laid out 16 units apart when at rest.
static constexpr int kLogoTiles = 25;
static constexpr float kTilePitch = 16;
static constexpr float kLogoHalfSide = 200;
// The wave: degrees per step, the step after which tiles start to show, and the lift at the top.
static constexpr float kWaveDegreesPerStep = 6;
static constexpr int kFirstWaveStep = 6;
static constexpr float kWaveSettledDegrees = 135;
static constexpr float kRestingSize = 0.5f;
static constexpr float kLift = 400;
// The caption is opaque until step 30 and gone by step 90.
static constexpr float kCaptionFade = 1.5f;
static constexpr float kCaptionFadeSteps = 60;
static constexpr float kCaptionFromBottom = 32;

void MyGame::LoadingScreen() {
  CLS(40, 0, 80);
  CLSGradient(40, 0, 80, 1, 80, 0, 40, 1);
  ResetDraw();
  if (LoadTo >= kFirstWaveStep) {
    for (int r = 0; r < kLogoTiles; ++r) {
      for (int c = 0; c < kLogoTiles; ++c) {
        const float t = kWaveDegreesPerStep * float(LoadTo) - float(r + c);
        float s = Sin(t);
        if (s < kRestingSize) s = 0;
        if (t > kWaveSettledDegrees) s = kRestingSize;
        if (s < kRestingSize) continue;
        const float x = ScreenW / 2 - kLogoHalfSide + kTilePitch * float(c);
        const float y = ScreenH / 2 - kLift * s + kTilePitch * float(r);
        SetSize(s);
        DrawImg(kImgEngineLogo, x, y, kLogoTiles * r + c);
      }
    }
  }
  SetBlend(1);
  ResetDraw();
  SetAlpha(kCaptionFade - float(LoadTo) / kCaptionFadeSteps);
  Text(ScreenW / 2, ScreenH - kCaptionFromBottom, "Loading...", 1);
}
