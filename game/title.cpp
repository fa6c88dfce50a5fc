// The title menu: five rows over the menu backdrop and the logo, the hub from which the player
// opens the level grid, the name entry, the options and the credits, or quits. Rows answer the
// keys and the pointer: a first click selects a row, a second click on it activates it. Presses
// are debounced with the shared key latches, so input held from another screen does nothing here
// until it has been released.
#include "MyGame.h"

// ===== Rows and latches =====

static constexpr int kStartRow = 0, kNameRow = 1, kOptionsRow = 2, kCreditsRow = 3, kLessonRow = 4, kFileRow = 5,
                     kEditorRow = 6, kQuitRow = 7;
static constexpr int kNoRow = -1;
static constexpr const char kUnnamed[] = "Enter Your Name";

static constexpr int kRepeatCountdown = LatchCell::kTitleRepeatCountdown;
static constexpr int kRepeatDelay = LatchCell::kTitleRepeatDelay;
static constexpr int kConfirmLatch = LatchCell::kTitleConfirm;
static constexpr int kEscapeLatch = LatchCell::kTitleEscape;
static constexpr int kPointerLatch = LatchCell::kTitlePointer;
static constexpr int kPointerBlockLatch = LatchCell::kTitlePointerBlock;
static constexpr int kDebugSetting = SettingId::kDebugStats;

// Virtual keys and the Escape key.
static constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3, kButton1 = 10;
static constexpr int kEscapeButton = 99;

// A held direction moves at once, then after 30, 18 and 6 frames, then every 2.
static constexpr int kFirstRepeat = 30;
static constexpr int kRepeatSpeedUp = 12;
static constexpr int kFastestRepeat = 2;

// ===== Layout =====

static constexpr float kRowPitch = 34;
// The first row's middle, in rows above the bottom: the last row's middle sits half a row up.
static constexpr float kRowsAboveBottom = MyGame::kTitleRows - 0.5f;
static constexpr float kRowHitHeight = 33;
static constexpr float kRowTextX = 80, kSelectedTextX = 120;
static constexpr float kSelectedTextSize = 1.25f;

static constexpr float kBackdropSize = 2.25f;
static constexpr float kLogoSide = 1024;
static constexpr float kLogoMargin = 16;
// The rows and a margin above them.
static constexpr float kLogoRoomBelow = kRowsAboveBottom * kRowPitch + 43;

// ===== The row widget =====

int MyGame::MainMenuOpt(int index, const std::string& label, float y) {
  SetSize(1);
  SetCol(255, 255, 255, 0.5f);
  float x = kRowTextX;
  if (MenuCursor == index) {
    // A bar and an arrow head whose hues follow the row's height.
    InkRot(2 * y, 0.4f, 1);
    Alpha(0.3f);
    Rect(kRowTextX, y, 16, 32);
    SetRot(90);
    InkRot(2 * y + 120, 0.4f, 1);
    Tri(kRowTextX + 16, y, 8, 16);
    SetRot(0);
    SetCol(200, 220, 255, 1);
    x = kSelectedTextX;
    SetSize(kSelectedTextSize);
  }
  Text(x, y, label, 0);

  if (MouseIn_Centered(ScreenW / 2, y, ScreenW, kRowHitHeight) && AnyPointerDown >= 1 &&
      KeyLatch[kPointerLatch] == 0) {
    KeyLatch[kPointerLatch] = 1;
    if (MenuCursor == index) return index;
    MenuCursor = index;
    PlaySFX(kSfxMove, 1);
  }
  return kNoRow;
}

// ===== The title frame =====

// Moves the cursor by `step` rows, wrapping at both ends, and restarts the repeat countdown.
static void MoveCursor(MyGame& g, int step, float pitch) {
  g.KeyLatch[kRepeatCountdown] = g.KeyLatch[kRepeatDelay];
  g.KeyLatch[kRepeatDelay] -= kRepeatSpeedUp;
  if (g.KeyLatch[kRepeatDelay] < kFastestRepeat) g.KeyLatch[kRepeatDelay] = kFastestRepeat;
  g.MenuCursor = (g.MenuCursor + step + MyGame::kTitleRows) % MyGame::kTitleRows;
  g.PlaySFX(MyGame::kSfxMove, pitch);
}

void MyGame::Menu_Start() {
  // The score exchange runs once per program run, on the first title frame.
  if (ScoreSyncPending >= 0) {
    SendScores(0);
    ScoreSyncPending = -1;
  }

  if (PlayKey(kEscapeButton) == 0) KeyLatch[kEscapeLatch] = 0;
  if (PlayKey(kEscapeButton) != 0 && KeyLatch[kEscapeLatch] == 0) GameBreak = 1;

  ResetDraw();
  const float firstY = ScreenH - kRowsAboveBottom * kRowPitch;
  const string name = ShowName();
  const string nameLabel = name == kUnnamed ? name : fstr("Name - %s", name.c_str());
  const string labels[kTitleRows] = {"Start Game", nameLabel, "Options", "Credits", "How to Play", "Play a File",
                                    "Make a Stage", "Quit"};
  int chosen = kNoRow;
  for (int row = 0; row < kTitleRows; ++row)
    if (MainMenuOpt(row, labels[row], firstY + kRowPitch * float(row)) == row && MenuCursor == row)
      chosen = row;

  // After a screen change the pointer must be released before a click can act.
  if (AnyPointerDown < 1) KeyLatch[kPointerBlockLatch] = 0;
  if (KeyLatch[kPointerBlockLatch] > 0) chosen = kNoRow;

  int& countdown = KeyLatch[kRepeatCountdown];
  if (countdown > 0) countdown -= 1;
  const bool backward = Joy(kUp) > 0.4f || Joy(kLeft) > 0.4f;
  const bool forward = Joy(kRight) > 0.4f || Joy(kDown) > 0.4f;
  if (!backward && !forward) {
    countdown = 0;
    KeyLatch[kRepeatDelay] = kFirstRepeat;
  }
  if (backward && countdown == 0) MoveCursor(*this, -1, 0.8f);
  if (forward && countdown == 0) MoveCursor(*this, +1, 1.2f);

  if (Joy(kButton1) < 0.3f) KeyLatch[kConfirmLatch] = 0;
  if (Joy(kButton1) > 0.3f && KeyLatch[kConfirmLatch] == 0) chosen = MenuCursor;

  switch (chosen) {
    case kStartRow:
      MenuPage = 1;
      LockKeys();
      PlaySFX(kSfxSelect, 1);
      break;
    case kNameRow:
      NameFromTitle = 1;
      SubScreen = kNameScreen;
      PlaySFX(kSfxSelect);
      break;
    case kOptionsRow:
      SubScreen = kOptionsScreen;
      OptionCursor = 0;
      OptionScroll = 0;
      LockKeys();
      Settings[kDebugSetting] = DebugMode;
      PlaySFX(kSfxSelect);
      break;
    case kCreditsRow:
      SubScreen = kCreditsScreen;
      LockKeys();
      PlaySFX(kSfxSelect);
      break;
    case kLessonRow:
      CurrentLevel = 0;
      StartLesson(0);
      PlaySFX(kSfxSelect, 1);
      break;
    case kFileRow:
      SubScreen = kFileScreen;
      FilePage = 0;
      FileCursor = 0;
      FindLevelFiles();
      LockKeys();
      PlaySFX(kSfxSelect);
      break;
    case kEditorRow:
      // The stage drawn last is still there; a fresh one starts from the empty room.
      OpenEditor(kNoScreen);
      PlaySFX(kSfxSelect);
      break;
    case kQuitRow: GameBreak = 1; break;
    default: break;
  }

  if (AnyPointerDown <= 0) KeyLatch[kPointerLatch] = 0;
}

// ===== The menu backdrop and logo =====

void MyGame::Menu_Background() {
  FadeCLS(0, 0, 140, 8);
  ResetDraw();
  SetSize(kBackdropSize);
  DrawImg(kImgMenuBack, ScreenW / 2, ScreenH / 2, 0);

  if (LogoZoom < 1) LogoZoom = 1;
  if (LogoZoom > 2) LogoZoom = 2;
  // As wide as the canvas allows, unless that leaves too little room for the rows below.
  float s = (ScreenW - 2 * kLogoMargin) / kLogoSide;
  if (s * kLogoSide / 2 > ScreenH - kLogoRoomBelow) s = (ScreenH - kLogoRoomBelow) / (kLogoSide / 2);
  s /= LogoZoom;
  LogoScale = s;
  // The level grid draws the logo itself, above its tiles.
  if (MenuPage == 0) Menu_Logo();
  ResetDraw();
}

void MyGame::Menu_Logo() {
  ResetDraw();
  SetSize(LogoScale);
  SetRot(0);
  DrawImg(kImgLogo, ScreenW / 2, LogoScale * kLogoSide / 4 + kLogoMargin, 0);
  ResetDraw();
}
