// The options screen: a scrolling list of headings, sliders, switches and button rows over the
// tile backdrop. Immediate-mode: the list is laid out and hit-tested anew every frame, each row
// taking its place from OptionY. A press is used once: the press latch holds 1 from the frame a
// row takes a press until every confirm input is up again, 2 while the pointer slides a slider
// and -1 while it drags the list.
#include "MyGame.h"
#include "front_end_keys.h"
#include "setting_ranges.h"

using namespace FrontEnd;
using namespace SettingRanges;

// ===== Layout and look =====

static constexpr int kListTop = 64;
static constexpr int kHeadingBand = 56;
static constexpr int kRowBand = 86;
static constexpr int kOffScreenMargin = 128;  // rows this far outside the canvas are not drawn
static constexpr int kFollowMargin = 80;      // the list scrolls to keep the cursor this far in
static constexpr int kFollowSpeed = 16;
static constexpr float kPanelW = 400, kPanelH = 32, kBorder = 4, kSelectedGrowth = 6;
static constexpr int kSelectedLift = 8;
static constexpr float kSelectedBrightness = 0.35f, kBrightness = 0.15f;
static constexpr float kIconX = -182, kLabelX = -196, kLabelY = -28, kHeadingX = -224;
static constexpr float kLabelSize = 0.7f;
static constexpr float kSliderHalfSpan = 160;
static constexpr float kUnsetMarkerAlpha = 0.4f;
static constexpr float kCornerMark = 8;

// ===== Latch cells and thresholds =====

static constexpr int kVerticalLatch = LatchCell::kOptionsVertical;
static constexpr int kPressLatch = LatchCell::kOptionsPress;
// States of the press latch besides 1 (a row used the press) and -1 (the list is being dragged).
static constexpr int kPressIdle = 0, kPressSliding = 2;
static constexpr int kHorizontalLatch = LatchCell::kOptionsHorizontal;
static constexpr int kBackLatch = LatchCell::kOptionsBack;
static constexpr int kEscapeLatch = LatchCell::kOptionsEscape;
static constexpr float kPressed = 0.5f, kReleased = 0.3f;
static constexpr float kCursorPitch = 1.5f;

// A button row, bound to no option id.
static constexpr int kNoOption = -1;

// ===== The frame =====

void MyGame::Options() {
  AddPlatBG();
  ResetDraw();
  OptionY = kListTop;
  OptionCount = 0;
  // F1 flips the overlay on any screen, this one and play included: the switch shows the truth.
  Settings[kDebugStatsId] = DebugMode;
  OptionsList();
  ResetDraw();

  if (Joy(kUp) < kReleased && Joy(kDown) < kReleased) KeyLatch[kVerticalLatch] = 0;
  if (Joy(kUp) > kPressed && KeyLatch[kVerticalLatch] == 0) {
    KeyLatch[kVerticalLatch] = 1;
    OptionCursor -= 1;
    PlaySFX(kSfxMove, kCursorPitch);
  }
  if (Joy(kDown) > kPressed && KeyLatch[kVerticalLatch] == 0) {
    KeyLatch[kVerticalLatch] = 1;
    OptionCursor += 1;
    PlaySFX(kSfxMove, kCursorPitch);
  }
  if (OptionCursor > OptionCount - 1) OptionCursor = OptionCount - 1;
  if (OptionCursor < 0) OptionCursor = 0;

  if (Joy(kLeft) < kReleased && Joy(kRight) < kReleased) KeyLatch[kHorizontalLatch] = 0;

  // Back/Select is the one way out that also exchanges scores.
  if (Joy(kBackSelect) < kReleased) KeyLatch[kBackLatch] = 0;
  if (Joy(kBackSelect) > kPressed && KeyLatch[kBackLatch] == 0) {
    CloseOptions();
    PlaySFX(kSfxSelect, 1);
    SendScores(0);
  }

  // A press that no row took drags the list with the pointer.
  if (AnyPointerDown > 0 && KeyLatch[kPressLatch] < 1) {
    const int pointerY = int(MouseY());
    if (KeyLatch[kPressLatch] == 0) DragLastY = pointerY;
    KeyLatch[kPressLatch] = -1;
    OptionScroll += pointerY - DragLastY;
    DragLastY = pointerY;
  }
}

void MyGame::CloseOptions() {
  SubScreen = kNoScreen;
  LockKeys();
  Save();
}

void MyGame::OptionsList() {
  // Escape must be seen up first: the name entry also finishes on Escape, and the press that
  // brought the player back here must not close this screen as well.
  if (PlayKeyAll(kEscapeKey) == 0) KeyLatch[kEscapeLatch] = 0;
  if (PlayKeyAll(kEscapeKey) == 1 && KeyLatch[kEscapeLatch] == 0) CloseOptions();

  if (AddToggleOption(kNoOption, 0, "Back", "Return", "") == 1) CloseOptions();
  AddOptionLabel("Sound");
  AddLinearOption(kSfxVolumeId, 1, "SFX Volume", kVolumeSteps);
  AddLinearOption(kMusicVolumeId, 2, "Music Volume", kVolumeSteps);
  AddOptionLabel("Player");
  if (AddToggleOption(kNoOption, 10, "Online Name", Trim(ShowName()), "") == 1) {
    SubScreen = kNameScreen;
    LockKeys();
    OptionCursor = 0;
  }
  AddOptionLabel("Screen");
  if (AddToggleOption(kNoOption, 3, "Fullscreen [F11]", "Switch", "") == 1) {
    FlipFullscreen();
    LockKeys();
  }
  AddToggleOption(kMotionReductionId, 11, "Motion Reduction", "Normal", "Less Motion");
  // Kept in the play records file, not in the settings.
  if (AddStepOption(11, "Move Speed", SpeedName(MoveSpeed), MoveSpeed, kSpeedCount) == 1) RecordsSavePending = 1;
  AddLinearOption(kOverscanId, 3, "Overscan", kOverscanSteps);
  AddOptionLabel("Input");
  if (AddToggleOption(kNoOption, 7, "Controller", "Define", "") == 1) {
    SubScreen = kRedefineScreen;
    RedefineRow = -1;
    RedefineCol = 0;
    LockKeys();
  }
  AddToggleOption(kInvertYId, 8, "Invert Thumbstick Y", "Normal", "Inverted");
  AddOptionLabel("System");
  if (AddToggleOption(kDebugStatsId, 6, "Debug Stats [F1]", "Off", "On") == 1)
    DebugMode = Settings[kDebugStatsId];

  // Marks centred on the canvas corners show how much of them the overscan setting hides.
  ResetDraw();
  Rect(0, 0, kCornerMark, kCornerMark);
  Rect(0, ScreenH, kCornerMark, kCornerMark);
  Rect(ScreenW, 0, kCornerMark, kCornerMark);
  Rect(ScreenW, ScreenH, kCornerMark, kCornerMark);
}

// ===== Rows =====

static bool OnScreen(int y, float screenH) {
  return y >= -(kOffScreenMargin - 1) && y < screenH + kOffScreenMargin;
}

void MyGame::AddOptionLabel(const string& text) {
  const int y = OptionScroll + OptionY;
  if (OnScreen(y, ScreenH)) {
    SetGradient(255, 255, 160, 1, 255, 200, 80, 1);
    SetSize(kLabelSize);
    Text(float(int(ScreenW / 2)) + kHeadingX, float(y), text, 0);
    SetSize(1);
    SetCol(255, 255, 255, 1);
  }
  OptionY += kHeadingBand;
}

MyGame::OptionRow MyGame::BeginOptionRow(int icon, const string& label) {
  OptionRow row = {int(ScreenW / 2), OptionScroll + OptionY, OptionCount, false, false, false};
  row.Selected = OptionCursor == OptionCount;
  // The list follows the cursor; the new scroll counts from the next frame.
  if (row.Selected && row.Y < kFollowMargin) OptionScroll += kFollowSpeed;
  if (row.Selected && row.Y > ScreenH - kFollowMargin) OptionScroll -= kFollowSpeed;
  row.Drawn = OnScreen(row.Y, ScreenH);
  if (!row.Drawn) return row;

  SetCol(0, 0, 0, 0.5f);
  Rect(float(row.Cx + 1), float(row.Y + 1), kPanelW + kBorder, kPanelH + kBorder);
  SetAlpha(1);
  float growth = 0, brightness = kBrightness;
  // The selected row lifts off its shadow and grows its border.
  if (row.Selected) {
    row.Cx -= kSelectedLift;
    row.Y -= kSelectedLift;
    growth = kSelectedGrowth;
    brightness = kSelectedBrightness;
  }
  const float x = float(row.Cx), y = float(row.Y);
  row.Pressed = MouseIn_Centered(x, y, kPanelW, kPanelH) && TouchDown();
  // Each row takes its hue from its place in the list.
  InkRot(float(OptionY));
  SetAlpha(0.5f);
  Rect(x, y, kPanelW + kBorder + growth, kPanelH + kBorder + growth);
  InkRot(float(OptionY), 1, brightness);
  SetAlpha(0.5f);
  Rect(x, y, kPanelW, kPanelH);
  SetCol(255, 255, 255, 1);
  DrawImg(kImgOptions, x + kIconX, y, icon);
  SetSize(kLabelSize);
  Text(x + kLabelX, y + kLabelY, label, 0);
  SetSize(1);
  return row;
}

void MyGame::EndOptionRow() {
  OptionY += kRowBand;
  OptionCount += 1;
}

void MyGame::PointerSelectsOptionRow(const OptionRow& row) {
  if (row.Selected || !row.Pressed || KeyLatch[kPressLatch] != 0) return;
  KeyLatch[kPressLatch] = 1;
  OptionCursor = row.Index;
  PlaySFX(kSfxMove, kCursorPitch);
}

void MyGame::ReleaseOptionPress() {
  const bool confirmUp = Joy(kButton1) <= kPressed && PlayKeyAll(kEnterKey) == 0 &&
                         Joy(kButton2) < kReleased;
  // The mouse as polled this frame: AnyPointerDown still holds the previous frame's, and a press
  // released by it would let the frame after a selecting click activate the row as well.
  if (confirmUp && mdall() == 0 && MouseDown_Alt() == 0) KeyLatch[kPressLatch] = 0;
}

int MyGame::AddToggleOption(int id, int icon, const string& label, const string& offText,
                            const string& onText) {
  const bool isSwitch = id >= 0 && id < kSettings;
  const OptionRow row = BeginOptionRow(icon, label);
  if (row.Drawn) Text(float(row.Cx), float(row.Y), isSwitch && Settings[id] == 1 ? onText : offText, 1);
  PointerSelectsOptionRow(row);
  ReleaseOptionPress();
  int result = -1;
  if (row.Selected && KeyLatch[kPressLatch] == 0 && (ConfirmDown() || row.Pressed)) {
    KeyLatch[kPressLatch] = 1;
    KeyLatch[kHorizontalLatch] = 1;
    // Any value but 1 reads as off, so a stray value from a damaged file still flips to on.
    if (isSwitch) Settings[id] = Settings[id] == 1 ? 0 : 1;
    PlaySFX(kSfxSelect, 1);
    result = 1;
  }
  EndOptionRow();
  return result;
}

int MyGame::AddLinearOption(int id, int icon, const string& label, int max) {
  const OptionRow row = BeginOptionRow(icon, label);
  int& value = Settings[id];
  if (row.Drawn) {
    const float step = 2 * kSliderHalfSpan / float(max + 1);
    const float left = float(row.Cx) - kSliderHalfSpan;
    const float y = float(row.Y);
    for (int i = 0; i <= max; ++i) {
      const float x = left + step * float(i + 1);
      // Markers up to the value stand out, so the level reads at a glance.
      SetAlpha(i <= value ? 1 : kUnsetMarkerAlpha);
      Text(x, y, ".", 1);
      // A press on the markers keeps sliding the value along with the pointer, and is no drag.
      const int latch = KeyLatch[kPressLatch];
      if (row.Selected && row.Pressed && (latch == kPressIdle || latch == kPressSliding) &&
          MouseIn_Centered(x, y, step, kPanelH)) {
        if (value != i) PlaySFX(kSfxMove, 1);
        value = i;
        KeyLatch[kPressLatch] = kPressSliding;
      }
    }
    SetAlpha(1);
    Text(left + step * float(value + 1), y, "|", 1);
  }
  if (row.Selected && KeyLatch[kPressLatch] == 0 && ConfirmDown()) {
    value = value > 0 ? 0 : max;
    KeyLatch[kPressLatch] = 1;
    PlaySFX(kSfxMove, 1);
  }
  if (row.Selected) StepWithLeftRight(value, max);
  PointerSelectsOptionRow(row);
  ReleaseOptionPress();
  EndOptionRow();
  return -1;
}

int MyGame::AddStepOption(int icon, const string& label, const string& valueName, int& value, int count) {
  const OptionRow row = BeginOptionRow(icon, label);
  if (row.Drawn) Text(float(row.Cx), float(row.Y), valueName, 1);
  PointerSelectsOptionRow(row);
  ReleaseOptionPress();
  const int before = value;
  if (row.Selected && KeyLatch[kPressLatch] == 0 && (ConfirmDown() || row.Pressed)) {
    KeyLatch[kPressLatch] = 1;
    KeyLatch[kHorizontalLatch] = 1;
    value = (value + 1) % count;
    PlaySFX(kSfxSelect, 1);
  }
  if (row.Selected) StepWithLeftRight(value, count - 1);
  EndOptionRow();
  return value != before ? 1 : -1;
}

bool MyGame::ConfirmDown() {
  return Joy(kButton1) > kPressed || PlayKeyAll(kEnterKey) == 1 || Joy(kButton2) > kPressed;
}

// Left and Right step a selected row's value one at a time and stop at both ends.
void MyGame::StepWithLeftRight(int& value, int max) {
  if (KeyLatch[kHorizontalLatch] != 0) return;
  const int step = Joy(kRight) > kPressed && value < max ? 1 : Joy(kLeft) > kPressed && value > 0 ? -1 : 0;
  if (step == 0) return;
  value += step;
  KeyLatch[kHorizontalLatch] = 1;
  PlaySFX(kSfxMove, 1);
}
