// The redefine-keys screen and the default key bindings. The screen draws a game pad whose parts
// light up while pressed; a cursor walks its buttons, and selecting one captures the next key or
// pad button pressed for it. It is navigated with hard-wired buttons, never with the virtual keys
// it edits, so it stays usable however badly they are bound. Three states: menu, capture, test.
#include <cstdio>

#include "MyGame.h"
#include "front_end_keys.h"

using namespace FrontEnd;

// ===== Default bindings =====

// Pad codes: 100 x (5 + pad) + button; the pad's d-pad up, right, down and left are buttons 10..13.
static constexpr int kPads = 4;
static constexpr int kPadStride = 100;

// Keyboard defaults in the order they are added: a virtual key keeps only its 16 newest
// bindings, so the order decides what survives. Labels name a virtual key's oldest key, so H and
// Y come before V and B: the screens then say "H Hint" and "Y Redo", the keys the help names.
static constexpr int kKeyboardDefaults[][2] = {
    {kUp, 265},      {kRight, 262},   {kDown, 264},    {kLeft, 263},           // arrows
    {kUp, 328},      {kRight, 326},   {kDown, 325},    {kLeft, 324},           // keypad 8 6 5 4
    {kButton4, 72},  {kLeftShoulder, 89},                                      // H hint, Y redo
    {kButton1, 90},  {kButton2, 88},  {kButton3, 67},  {kButton4, 86},         // Z X C V
    {kLeftShoulder, 66},  {kRightShoulder, 78},                                // B N
    {kUp, 87},       {kRight, 68},    {kDown, 83},     {kLeft, 65},            // W D S A
    {kButton1, 75},  {kButton2, 76},  {kButton3, 74},  {kButton4, 73},         // K L J I
    {kLeftShoulder, 85},  {kRightShoulder, 79},                                // U O
    {kButton1, 32},  {kButton1, 257}, {kButton1, 335},                         // Space, Enter, keypad Enter
    {kButton2, 341}, {kButton2, 345}, {kButton3, 342}, {kButton3, 346},        // Ctrl, Alt
    {kButton4, 340}, {kButton4, 344},                                          // Shift
    {kStart, 256},   {kBackSelect, 259},                                       // Escape, Backspace
};

// Per pad: the virtual key and the pad button that drives it.
static constexpr int kPadDefaults[][2] = {
    {kUp, 10},      {kRight, 11},   {kDown, 12},    {kLeft, 13},
    {kButton1, 0},  {kButton2, 1},  {kButton3, 2},  {kButton4, 3},
    {kLeftShoulder, 4}, {kRightShoulder, 5}, {kStart, 7}, {kBackSelect, 6},
};

bool MyGame::IsDefaultKey(int virtualKey, int code) {
  for (const auto& binding : kKeyboardDefaults)
    if (binding[0] == virtualKey && binding[1] == code) return true;
  return false;
}

void MyGame::KeyDefaults() {
  for (const auto& binding : kKeyboardDefaults) SetKey(binding[0], binding[1]);
  for (int pad = 0; pad < kPads; ++pad) {
    const int base = TOLVCore::kFirstPadCode + kPadStride * pad;
    for (const auto& binding : kPadDefaults) SetKey(binding[0], base + binding[1]);
  }
}

// ===== The screen's items =====

// Items the cursor can stand on besides the virtual keys 0..15. "Save" and "Test" share their
// numbers with the rows they stand on.
static constexpr int kItemNone = -3;
static constexpr int kItemSave = -2;
static constexpr int kItemTest = -1;
static constexpr int kFirstRow = -2, kLastRow = 4;
static constexpr int kPadRows = 5, kPadCols = 4;
// The drawn pad's rows, from the shoulders down to Back and Start.
static constexpr int kCursorMap[kPadRows][kPadCols] = {
    {kLeftShoulder, kRightShoulder, kItemNone, kItemNone},
    {kUp, kButton4, kItemNone, kItemNone},
    {kLeft, kRight, kButton3, kButton2},
    {kDown, kButton1, kItemNone, kItemNone},
    {kBackSelect, kStart, kItemNone, kItemNone},
};
static constexpr int kWideRow = 2;

static const char* const kKeyLabels[16] = {
    "Up", "Right", "Down", "Left", "", "", "", "",
    "Start", "Back/Select", "Button 1", "Button 2", "Button 3", "Button 4",
    "Left Shoulder", "Right Shoulder",
};

// Hard-wired buttons that steer the screen.
static constexpr int kNavUp = 0, kNavLeft = 3, kNavRight = 5, kNavDown = 8, kNavSelect = 10;
static constexpr int kNavLatch = LatchCell::kRedefineNav;

static constexpr int kCaptureIdle = 0, kCaptureWait = 1, kCapturing = 2;
static constexpr int kGuardFrames = 2;
static constexpr int kPeriodFrames = 359;  // about six seconds to press a key or to test
static constexpr float kPressedKey = 0.5f;

// ===== Look =====

static constexpr float kPadAboveBottom = 112;  // the pad's centre, measured up from the bottom
static constexpr float kHighlight[3] = {40, 140, 200};
static constexpr float kShoulderHighlight[3] = {40, 120, 200};
static constexpr float kDark = 40;
static constexpr float kPadGrey = 170, kShoulderGrey = 140;
static constexpr float kShoulderX = 153, kShoulderY = -16;
static constexpr float kShoulderR = 96, kShoulderSelectedR = 102, kPressGrowth = 4;
static constexpr float kBodyW = 290, kBodyH = 190, kBodyY = -5, kGripX = 150, kGripR = 100;
static constexpr float kDpadStep = 40, kDpadSide = 40, kDpadPressedSide = 50;
static constexpr float kFaceStep = 44, kFaceR = 24, kFacePressedR = 32;
static constexpr float kMidX = 26, kMidY = 52, kMidW = 24, kMidH = 16, kMidPressed = 4.0f / 3;
static constexpr float kBarW = 200, kBarH = 32, kTestBarY = -160, kSaveBarY = -200;
static constexpr float kStickX = 160, kStickY = -160, kStickR = 32, kStickBox = 64, kStickDot = 6;
static constexpr float kListX = 8, kListY = -128, kListStep = 24;
static constexpr float kPromptTitleY = -136, kPromptKeyY = -84;
static constexpr int kFramesPerSecond = 60;
static constexpr float kCountdownRadius = 48, kCountdownDot = 6;
static constexpr float kLegendTop = 24, kLegendStep = 22, kLegendSize = MyGame::kSmallestTextSize;
static constexpr float kLegendColour[3] = {255, 236, 200};

// What the buttons do in play beyond moving, with the keys bound to them now: the pad picture
// shows numbers only, and the help keys were found nowhere else.
static void DrawPlayLegend(MyGame& game) {
  game.ResetDraw();
  game.SetCol(kLegendColour[0], kLegendColour[1], kLegendColour[2]);
  game.SetSize(kLegendSize);
  const string hint = game.BoundKeyName(kButton4, "-"), redo = game.BoundKeyName(kLeftShoulder, "-");
  const string undo = game.BoundKeyName(kButton1, "-");
  game.Text(game.ScreenW / 2, kLegendTop, game.fstr("In play: Button 4 (%s) Hint, hold it to Show me", hint.c_str()), 1);
  game.Text(game.ScreenW / 2, kLegendTop + kLegendStep,
            game.fstr("Left Shoulder (%s) Redo - Button 1 (%s) Undo", redo.c_str(), undo.c_str()), 1);
}

void MyGame::RedefineKeys() {
  AddPlatBG();
  ResetDraw();
  const int cx = int(ScreenW / 2), cy = int(ScreenH - kPadAboveBottom);
  if (RedefineRow < kFirstRow) RedefineRow = kLastRow;
  if (RedefineRow > kLastRow) RedefineRow = kFirstRow;
  const int lastCol = RedefineRow < 0 ? 0 : (RedefineRow == kWideRow ? kPadCols - 1 : 1);
  if (RedefineCol > lastCol) RedefineCol = lastCol;
  if (RedefineCol < 0) RedefineCol = 0;
  // The rows above the pad are their own items.
  const int selected = RedefineRow < 0 ? RedefineRow : kCursorMap[RedefineRow][RedefineCol];

  DrawRedefinePad(cx, cy, selected);
  if (CaptureMode() == kCaptureWait && PlayKeyAll(kNavSelect) == 0) CaptureMode() = kCaptureIdle;
  if (CaptureMode() == kCapturing) RunKeyCapture(selected);
  if (CaptureMode() == kCaptureIdle) CaptureTimer = 0;
  if (CaptureMode() == kCaptureIdle && TestTimer == 0 && CaptureTimer == 0)
    RunRedefineMenu(cx, cy, selected);
  DrawBindingList(cy, selected);
  DrawPlayLegend(*this);
  DrawRedefineTimers();
  DrawRedefineSticks(cx, cy);
}

// ===== States =====

void MyGame::RunKeyCapture(int selected) {
  const int code = GetKey();
  // Keys still held from the press that started the capture stay locked for its first frames.
  CaptureGuard -= 1;
  if (CaptureGuard >= 0) LockForGet();
  if (code > 0 && CaptureGuard < 0) {
    CaptureMode() = kCaptureIdle;
    Debuglog(fstr("Button Caught %i", code));
    SetKey(selected, code);
  }
  CaptureTimer -= 1;
  if (CaptureTimer < 0) CaptureMode() = kCaptureIdle;
  if (CaptureMode() != kCapturing || selected < 0) return;
  ResetDraw();
  SetSize(2);
  SetGradient(255, 255, 255, 1, 255, 220, 120, 1);
  // Both lines stand above the countdown circling the centre, clear of it and of the pad below.
  Text(ScreenW / 2, ScreenH / 2 + kPromptTitleY, "Hit button for", 1);
  Text(ScreenW / 2, ScreenH / 2 + kPromptKeyY, kKeyLabels[selected], 1);
}

void MyGame::RunRedefineMenu(int cx, int cy, int selected) {
  int& latch = KeyLatch[kNavLatch];
  const int up = PlayKeyAll(kNavUp), down = PlayKeyAll(kNavDown);
  const int left = PlayKeyAll(kNavLeft), right = PlayKeyAll(kNavRight);
  const int select = PlayKeyAll(kNavSelect);
  if (!up && !down && !left && !right && !select) latch = 0;
  if (latch == 0) {
    if (up) RedefineRow -= 1;
    else if (down) RedefineRow += 1;
    else if (left) RedefineCol -= 1;
    else if (right) RedefineCol += 1;
    if (up || down || left || right) latch = 1;
  }
  if (select && latch == 0) {
    latch = 1;
    if (selected >= 0) {
      CaptureGuard = kGuardFrames;
      CaptureMode() = kCapturing;
      CaptureTimer = kPeriodFrames;
    } else if (selected == kItemTest) {
      TestTimer = kPeriodFrames;
    } else if (selected == kItemSave) {
      SubScreen = kOptionsScreen;
      Save();
      LockKeys();
    }
  }

  ResetDraw();
  const struct {
    float y;
    const char* text;
    int item;
    float textBottom[3];
  } bars[] = {
      {kTestBarY, "Test", kItemTest, {255, 0, 0}},
      {kSaveBarY, "Save", kItemSave, {255, 128, 0}},
  };
  for (const auto& bar : bars) {
    const float y = float(cy) + bar.y;
    if (selected == bar.item)
      SetCol(0, 100, 200, 1);
    else
      SetGradient(0, 120, 120, 1, 0, 60, 120, 1);
    Rect(float(cx), y, kBarW, kBarH);
    SetGradient(255, 255, 0, 1, bar.textBottom[0], bar.textBottom[1], bar.textBottom[2], 1);
    Text(float(cx), y, bar.text, 1);
  }
}

// ===== Drawing =====

void MyGame::DrawRedefinePad(int cx, int cy, int selected) {
  const float x = float(cx), y = float(cy);
  const auto held = [this](int key) { return Joy(key) > kPressedKey; };
  const auto darkOrLit = [this, selected](int key) {
    if (key == selected)
      SetCol(kHighlight[0], kHighlight[1], kHighlight[2], 1);
    else
      SetCol(kDark, kDark, kDark, 1);
  };

  for (const int key : {kLeftShoulder, kRightShoulder}) {
    const float side = key == kLeftShoulder ? -1.0f : 1.0f;
    const bool lit = key == selected;
    if (lit)
      SetCol(kShoulderHighlight[0], kShoulderHighlight[1], kShoulderHighlight[2], 1);
    else
      SetCol(kShoulderGrey, kShoulderGrey, kShoulderGrey, 1);
    const float r = (lit ? kShoulderSelectedR : kShoulderR) + (held(key) ? kPressGrowth : 0);
    Circle(x + side * kShoulderX, y + kShoulderY, r);
  }

  SetCol(kPadGrey, kPadGrey, kPadGrey, 1);
  Rect(x, y + kBodyY, kBodyW, kBodyH);
  Circle(x - kGripX, y, kGripR);
  Circle(x + kGripX, y, kGripR);

  // The d-pad: a dark centre with one square on each side.
  const float dx = x - kGripX;
  SetCol(kDark, kDark, kDark, 1);
  Rect(dx, y, kDpadSide, kDpadSide);
  const struct { int key; float ox, oy; } arms[] = {
      {kUp, 0, -kDpadStep}, {kRight, kDpadStep, 0}, {kDown, 0, kDpadStep}, {kLeft, -kDpadStep, 0}};
  for (const auto& arm : arms) {
    darkOrLit(arm.key);
    const float side = held(arm.key) ? kDpadPressedSide : kDpadSide;
    Rect(dx + arm.ox, y + arm.oy, side, side);
  }

  // Face buttons, each in its own colour: dark at rest, bright while selected.
  const float fx = x + kGripX;
  const struct { int key; float ox, oy; float rgb[3]; const char* digit; } faces[] = {
      {kButton1, 0, kFaceStep, {0, 1, 0}, "1"},
      {kButton2, kFaceStep, 0, {1, 0, 0}, "2"},
      {kButton3, -kFaceStep, 0, {1, 1, 0}, "3"},
      {kButton4, 0, -kFaceStep, {0, 1, 1}, "4"},
  };
  for (const auto& face : faces) {
    const float shade = face.key == selected ? 140 : kDark;
    SetCol(face.rgb[0] * shade, face.rgb[1] * shade, face.rgb[2] * shade, 1);
    const float bx = fx + face.ox, by = y + face.oy;
    Circle(bx, by, held(face.key) ? kFacePressedR : kFaceR);
    if (face.key == selected)
      SetCol(kHighlight[0], kHighlight[1], kHighlight[2], 1);
    else
      SetCol(face.rgb[0] * 60, face.rgb[1] * 60, face.rgb[2] * 60, 1);
    Text(bx - 2, by + 2, face.digit, 1);
  }

  // Start points right, Back/Select left.
  for (const int key : {kStart, kBackSelect}) {
    const float side = key == kStart ? 1.0f : -1.0f;
    const float grow = held(key) ? kMidPressed : 1;
    darkOrLit(key);
    SetRot(90 * side);
    Tri(x + side * kMidX, y + kMidY, kMidW * grow, kMidH * grow);
  }
  SetRot(0);
}

// The selected key's bindings by name, newest at the bottom.
void MyGame::DrawBindingList(int cy, int selected) {
  ResetDraw();
  SetSize(0.8f);
  if (selected < 0) return;
  float y = float(cy) + kListY;
  for (int slot = 63; slot >= 0; --slot) {
    const int code = KeyValue(selected, slot);
    if (code <= 0) continue;
    const string name = KeyName(code);
    if (name == "N/A") continue;
    Text(kListX, y, name, 0);
    y -= kListStep;
  }
}

void MyGame::DrawRedefineTimers() {
  TestTimer -= 1;
  for (const int timer : {TestTimer, CaptureTimer}) {
    if (timer <= 0) continue;
    SetSize(2);
    // The dot goes round once a second.
    const float angle = float(360 / kFramesPerSecond * (timer % kFramesPerSecond));
    SetCol(100, 255, 100, 1);
    Circle(ScreenW / 2 + kCountdownRadius * Sin(angle), ScreenH / 2 - kCountdownRadius * Cos(angle),
           kCountdownDot);
    SetCol(255, 100, 100, 1);
    Text(ScreenW / 2, ScreenH / 2, timer / kFramesPerSecond, 1);
  }
  if (TestTimer < 0) TestTimer = 0;
  if (CaptureTimer < 0) CaptureTimer = 0;
}

// Both sticks as boxes with a dot that follows them.
void MyGame::DrawRedefineSticks(int cx, int cy) {
  ResetDraw();
  SetCol(255, 255, 255, 0.15f);
  for (const float side : {-1.0f, 1.0f}) {
    Circle(float(cx) + side * kStickX, float(cy) + kStickY, kStickR);
    Rect(float(cx) + side * kStickX, float(cy) + kStickY, kStickBox, kStickBox);
  }
  SetCol(255, 100, 100, 1);
  Rect(float(cx) - kStickX + kStickR * (Joy(1) - Joy(3)), float(cy) + kStickY + kStickR * (Joy(2) - Joy(0)),
       kStickDot, kStickDot);
  Rect(float(cx) + kStickX + kStickR * (Joy(5) - Joy(7)), float(cy) + kStickY + kStickR * (Joy(6) - Joy(4)),
       kStickDot, kStickDot);
  SetRot(0);
}
