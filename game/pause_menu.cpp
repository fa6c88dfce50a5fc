// The pause menu that replaces play until the player resumes or quits: three icon buttons (quit,
// resume, options) near the bottom, a caption and a cycling background. The level is frozen, not
// drawn, meanwhile. The button row sinks out of view after a while without activity and snaps back
// on any key or pointer.
#include "MyGame.h"

// Buttons by PauseCursor, left to right.
static constexpr int kQuitButton = 0;
static constexpr int kResumeButton = 1;
static constexpr int kOptionsButton = 2;
// Frames of the icon sheet.
static constexpr int kResumeIcon = 0;
static constexpr int kQuitIcon = 1;
static constexpr int kGearIcon = 3;
static constexpr int kGearInnerIcon = 4;

static constexpr int kConfirmLatch = LatchCell::kPauseConfirm;
static constexpr int kLeftRightLatch = LatchCell::kPauseLeftRight;
// Virtual keys.
static constexpr int kRight = 1, kLeft = 3, kStart = 8, kBack = 9, kButton1 = 10, kButton2 = 11;

static constexpr float kRowFromBottom = 128;
static constexpr int kIdleFrames = 360;
static constexpr int kSnapUp = 64;
static constexpr int kSinkPerFrame = 4;
static constexpr int kMaxSlide = 480;
static constexpr float kSelectedSize = 1.5f;

void MyGame::PauseMenu() {
  ResetDraw();
  SetCLSRot(float(Mills()) / 32, 0, 40);
  Text(100, 100, "Paused!", 0);

  const float y = ScreenH - kRowFromBottom + float(PauseSlide);
  PauseIdle -= 1;
  PauseSlide += PauseIdle > -kIdleFrames ? -kSnapUp : kSinkPerFrame;
  if (PauseSlide < 0) PauseSlide = 0;
  if (PauseSlide > kMaxSlide) PauseSlide = kMaxSlide;
  if (AnyPointerDown > 0) PauseIdle = 0;

  ResetDraw();
  const int confirmKeys[] = {kButton1, kButton2, kBack, kStart};
  bool anyConfirmDown = false, confirmReleased = true;
  for (int k : confirmKeys) {
    anyConfirmDown = anyConfirmDown || Joy(k) > 0.5f;
    confirmReleased = confirmReleased && Joy(k) < 0.3f;
  }
  if (confirmReleased) KeyLatch[kConfirmLatch] = 0;
  const bool confirm = anyConfirmDown && KeyLatch[kConfirmLatch] == 0;

  SetSize(PauseCursor == kResumeButton ? kSelectedSize : 1);
  const int resumePressed = Button(kImgIcons, ScreenW / 2, y, kResumeIcon) == 1;
  if (confirm && PauseCursor == kResumeButton) PauseIdle = 0;
  if (resumePressed || (confirm && PauseCursor == kResumeButton)) {
    Paused = 0;
    PlaySFX(kSfxSelect, 1);
    LockKeys();
  }

  SetSize(PauseCursor == kQuitButton ? kSelectedSize : 1);
  const int quitPressed = Button(kImgIcons, ScreenW * 0.25f, y, kQuitIcon) == 1;
  if (quitPressed || (confirm && PauseCursor == kQuitButton)) {
    Paused = 0;
    PlaySFX(kSfxSelect, 1);
    LockKeys();
    EndGame(-1);
    // Saved now, not when the banner has run: the game may be closed before that.
    SaveProgress();
  }

  SetSize(PauseCursor == kOptionsButton ? kSelectedSize : 1);
  PauseSpin = (PauseSpin + 1) % 360;
  SetRot(float(-PauseSpin));
  const int optionsPressed = Button(kImgIcons, ScreenW * 0.75f, y, kGearIcon) == 1;
  SetRot(float(PauseSpin));
  DrawImg(kImgIcons, ScreenW * 0.75f, y, kGearInnerIcon);
  if (optionsPressed || (confirm && PauseCursor == kOptionsButton)) {
    SubScreen = kOptionsScreen;
    PlaySFX(kSfxSelect, 1);
    LockKeys();
  }

  if (KeyLatch[kLeftRightLatch] == 0 && Joy(kRight) > 0.5f) {
    KeyLatch[kLeftRightLatch] = 1;
    PauseCursor += 1;
    PlaySFX(kSfxMove);
    PauseIdle = 0;
  }
  if (KeyLatch[kLeftRightLatch] == 0 && Joy(kLeft) > 0.5f) {
    KeyLatch[kLeftRightLatch] = 1;
    PauseCursor -= 1;
    PlaySFX(kSfxMove);
    PauseIdle = 0;
  }
  if (PauseCursor < kQuitButton) PauseCursor = kOptionsButton;
  if (PauseCursor > kOptionsButton) PauseCursor = kQuitButton;
  if (Joy(kLeft) < 0.3f && Joy(kRight) < 0.3f) KeyLatch[kLeftRightLatch] = 0;
}
