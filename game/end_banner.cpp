// The end-of-play banner: two spinning squares and two words that fly in when a level is won or
// quit, hold for about two seconds, send play back to the menus, then fall away over them. When
// it has gone, a player without a name is offered the name entry, once per run.
#include <algorithm>

#include "MyGame.h"

static constexpr float kHoldFrames = 120;
static constexpr float kFallSpeed = 3;
static constexpr float kGoneBelow = 6;
static constexpr float kWordsFlyFrames = 20;
static constexpr float kWordsFlySpeed = 32;
// The grid cursor waits this many frames after the banner before it repeats.
static constexpr int kCursorRepeatLatch = LatchCell::kBannerCursorRepeat;
static constexpr int kCursorWaitFrames = 50;

void MyGame::EndGame(int kind) {
  if (EndKind != 0) return;
  EndKind = kind;
  EndBanner = kind;
  EndTimer = 0;
}

int MyGame::EndBannerStep() {
  if (EndKind != 0) {
    EndTimer += FrameScale;
    if (EndTimer > kHoldFrames) GameMode = kModeLeavingPlay;
  } else if (EndTimer > 0) {
    EndTimer -= kFallSpeed * FrameScale;
    if (EndTimer < kGoneBelow) {
      EndTimer = 0;
      if (ShowName() != "Enter Your Name") {
        NameFromTitle = 0;
        NameCheckDone = 1;
      }
      if (NameCheckDone == 0 && NameFromTitle == 1) {
        NameCheckDone = 1;
        SubScreen = kNameScreen;
      }
    }
  }
  return EndTimer > 0;
}

void MyGame::DrawEndBanner() {
  const bool reducedMotion = Settings[SettingId::kMotionReduction] == 1;
  ResetDraw();
  const float size = reducedMotion ? 240 : std::min(2 * EndTimer, 120.0f);
  const float turn = reducedMotion ? 360 : 3 * EndTimer;
  const float alpha = reducedMotion ? 0.4f : std::min(EndTimer / 80 + 0.1f, 0.4f);
  const char* first = "Game";
  const char* second = "Over";
  if (EndBanner == -1) {
    first = "Quit";
    second = "Game";
  } else if (EndBanner == 3) {
    first = "Well";
    second = "Done";
  }
  LockKeys();
  KeyLatch[kCursorRepeatLatch] = kCursorWaitFrames;

  // While the banner falls away the squares unwind.
  const float spin = EndKind != 0 ? turn : 360 - turn;
  const float cx = ScreenW / 2, cy = ScreenH / 2;
  SetCol(128, 128, 0, alpha);
  SetRot(spin);
  Rect(cx, cy, size * 12, size * 12);
  SetCol(128, 64, 0, alpha);
  SetRot(-spin);
  Rect(cx, cy, size * 10, size * 10);
  SetCol(0, 0, 0, alpha);
  SetRot(0);
  Rect(cx, cy, size * 8, size * 8);

  ResetDraw();
  SetSize(1.5f);
  const float slide = reducedMotion ? 0 : std::min((EndTimer - kWordsFlyFrames) * kWordsFlySpeed, 0.0f);
  Text(ScreenW * 0.4f - slide, ScreenH / 2 - 24, first, 1);
  Text(slide + ScreenW * 0.6f, ScreenH / 2 + 24, second, 1);
}
