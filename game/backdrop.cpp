// The scrolling tile backdrop that the options, credits, name-entry and redefine-keys screens
// share. The tile pattern is stamped once into a 1024-unit buffer while loading; each frame then
// draws two copies of it, one above the other, creeping upward and jumping back by one tile, so
// the pattern seems to scroll without end.
#include "MyGame.h"

static constexpr int kBackdropTile = 8;  // frame of the icon sheet
static constexpr int kTileSide = 64;
static constexpr int kTilesPerSide = 16;
static constexpr float kHalfBackdrop = 512;
// The clear colour turns one degree every 64 ms within dim values; the tiles rise a unit every 32.
static constexpr int kHueMsPerDegree = 64;
static constexpr float kDimLow = 0, kDimHigh = 50;
static constexpr int kScrollMsPerUnit = 32;
static constexpr float kTileOpacity = 0.3f;

void MyGame::MakePlatBG() {
  for (int x = 0; x < kTilesPerSide; ++x)
    for (int y = 0; y < kTilesPerSide; ++y)
      BufferTile(kImgPlatformBackdrop, kImgIcons, float(x * kTileSide), float(y * kTileSide),
                 kBackdropTile);
}

void MyGame::AddPlatBG() {
  const int now = Mills();
  SetCLSRot(float(now) / kHueMsPerDegree, kDimLow, kDimHigh);
  ResetDraw();
  SetAlpha(kTileOpacity);
  int scroll = (now / kScrollMsPerUnit) % kTileSide;
  if (scroll < 0) scroll += kTileSide;
  const float x = ScreenW / 2, y = ScreenH / 2 - float(scroll);
  DrawImg(kImgPlatformBackdrop, x, y - kHalfBackdrop);
  DrawImg(kImgPlatformBackdrop, x, y + kHalfBackdrop);
}
