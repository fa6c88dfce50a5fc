// The pause menu that replaces play until the player resumes or quits: three icon buttons (quit,
// resume, options), each with its word beneath, near the bottom, a caption naming the keys, the
// help keys of play above them and a cycling background. The level is frozen, not drawn,
// meanwhile. Escape, Start and the pad's Back resume; only Button 1 (Enter among its keys) confirms the selected button, so Escape never
// leaves the level or opens the options by accident.
#include "MyGame.h"
#include "front_end_keys.h"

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
static constexpr int kResumeLatch = LatchCell::kPauseResume;
static constexpr int kLeftRightLatch = LatchCell::kPauseLeftRight;

static constexpr float kRowFromBottom = 128;
static constexpr float kSelectedSize = 1.5f;
// The buttons' words hang below the icons (at their selected size); the key line below them.
static constexpr float kWordsBelow = 64;
static constexpr float kWordSize = 0.75f;
static constexpr float kKeyLineFromBottom = 20;
static constexpr float kKeyLineSize = MyGame::kSmallestTextSize;
static constexpr float kSelectedWord[3] = {255, 236, 200};
static constexpr float kWord[3] = {170, 180, 200};
static constexpr float kHelpTop = 160, kHelpLineStep = 26, kHelpSize = 0.75f;
static constexpr float kHelpColour[3] = {190, 225, 255};

static void DrawButtonWord(MyGame& game, float x, float y, const string& word, bool selected) {
  const float* colour = selected ? kSelectedWord : kWord;
  game.ResetDraw();
  game.SetCol(colour[0], colour[1], colour[2]);
  game.SetSize(kWordSize);
  game.Text(x, y + kWordsBelow, word, 1);
}

// What helps in play, named while the player has stopped to think: the keys from the bindings.
static void DrawHelpLines(MyGame& game) {
  game.ResetDraw();
  game.SetCol(kHelpColour[0], kHelpColour[1], kHelpColour[2]);
  game.SetSize(kHelpSize);
  game.Text(game.ScreenW / 2, kHelpTop, game.HelpKeysLine(), 1);
  game.Text(game.ScreenW / 2, kHelpTop + kHelpLineStep, "Mouse wheel: away Undo - towards you Redo", 1);
}

void MyGame::PauseMenu() {
  ResetDraw();
  SetCLSRot(float(Mills()) / 32, 0, 40);
  Text(100, 100, "Paused!", 0);
  DrawHelpLines(*this);

  const float y = ScreenH - kRowFromBottom;

  ResetDraw();
  if (Joy(FrontEnd::kButton1) < 0.3f) KeyLatch[kConfirmLatch] = 0;
  const bool confirm = Joy(FrontEnd::kButton1) > 0.5f && KeyLatch[kConfirmLatch] == 0;
  // Start (which the Escape key drives by default), the pad's Back, and the Escape key itself
  // whatever Start is bound to, resume.
  const float start = Joy(FrontEnd::kStart), back = Joy(FrontEnd::kBackSelect);
  const int escape = PlayKey(FrontEnd::kEscapeKey);
  if (start < 0.3f && back < 0.3f && escape == 0) KeyLatch[kResumeLatch] = 0;
  const bool resumeKey = (start > 0.5f || back > 0.5f || escape == 1) && KeyLatch[kResumeLatch] == 0;

  SetSize(PauseCursor == kResumeButton ? kSelectedSize : 1);
  const int resumePressed = Button(kImgIcons, ScreenW / 2, y, kResumeIcon) == 1;
  if (resumePressed || resumeKey || (confirm && PauseCursor == kResumeButton)) {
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

  DrawButtonWord(*this, ScreenW * 0.25f, y, "Quit Level", PauseCursor == kQuitButton);
  DrawButtonWord(*this, ScreenW / 2, y, KeyedLabel(FrontEnd::kStart, "Resume"), PauseCursor == kResumeButton);
  DrawButtonWord(*this, ScreenW * 0.75f, y, "Options", PauseCursor == kOptionsButton);
  ResetDraw();
  SetCol(kWord[0], kWord[1], kWord[2]);
  SetSize(kKeyLineSize);
  Text(ScreenW / 2, ScreenH - kKeyLineFromBottom,
       fstr("%s %s Choose - %s", BoundKeyName(FrontEnd::kLeft, "Left").c_str(),
            BoundKeyName(FrontEnd::kRight, "Right").c_str(), KeyedLabel(FrontEnd::kButton1, "Select").c_str()),
       1);

  if (KeyLatch[kLeftRightLatch] == 0 && Joy(FrontEnd::kRight) > 0.5f) {
    KeyLatch[kLeftRightLatch] = 1;
    PauseCursor += 1;
    PlaySFX(kSfxMove);
  }
  if (KeyLatch[kLeftRightLatch] == 0 && Joy(FrontEnd::kLeft) > 0.5f) {
    KeyLatch[kLeftRightLatch] = 1;
    PauseCursor -= 1;
    PlaySFX(kSfxMove);
  }
  if (PauseCursor < kQuitButton) PauseCursor = kOptionsButton;
  if (PauseCursor > kOptionsButton) PauseCursor = kQuitButton;
  if (Joy(FrontEnd::kLeft) < 0.3f && Joy(FrontEnd::kRight) < 0.3f) KeyLatch[kLeftRightLatch] = 0;
}
