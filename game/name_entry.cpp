// Name entry: the player's online name, twelve 6-bit character codes kept two per setting in
// Settings 50 to 55, entered on reels so that a game pad is enough. The name is edited in place:
// every turn of a reel is stored at once, and finishing only chooses where to go and whether to
// save. The slot cursor is OptionCursor, which the options screen sets to 0 before coming here.
#include "MyGame.h"
#include "front_end_keys.h"
#include "name_letters.h"

using namespace FrontEnd;

static constexpr int kCodes = kNameLetterCount;
static constexpr int kCodeBits = 63;
static constexpr int kSecondCodeShift = 8;
static constexpr const char kNoName[] = "Enter Your Name";

// Latch cells: the reel repeat countdown and delay, the slot-move latch and the action latch.
static constexpr int kRepeatCountdown = LatchCell::kNameRepeatCountdown;
static constexpr int kRepeatDelay = LatchCell::kNameRepeatDelay;
static constexpr int kSlotLatch = LatchCell::kNameSlot;
static constexpr int kActionLatch = LatchCell::kNameAction;
static constexpr int kFirstDelay = 30, kDelayStep = 8, kShortestDelay = 2;
static constexpr float kReelPressed = 0.3f, kPressed = 0.4f, kReleased = 0.3f;

static constexpr float kSlotSpacing = 40, kSlotW = 36, kSlotH = 64;
static constexpr float kReelSpacing = 48;
static constexpr int kReelAbove = 10, kReelBelow = 9;
static constexpr float kReelFade = 7;

// ===== The stored name =====

int MyGame::NameCode(int slot) const {
  const int packed = Settings[kNameSetting + slot / 2];
  return (slot % 2 == 0 ? packed : packed >> kSecondCodeShift) & kCodeBits;
}

void MyGame::SetNameCode(int slot, int code) {
  int& packed = Settings[kNameSetting + slot / 2];
  const int first = slot % 2 == 0 ? code : NameCode(slot - 1);
  const int second = slot % 2 == 1 ? code : NameCode(slot + 1);
  packed = (first & kCodeBits) | (second & kCodeBits) << kSecondCodeShift;
}

std::string MyGame::ShowName() {
  std::string name;
  bool any = false;
  for (int i = 0; i < kNameLength; ++i) {
    const int code = NameCode(i);
    any = any || code != 0;
    name += kNameAlphabet[code];
  }
  return any ? name : kNoName;
}

// ===== The screen =====

static int WrapCode(int code) { return ((code % kCodes) + kCodes) % kCodes; }

void MyGame::EnterYourName() {
  // The title opens this screen without locking the keys, so the press that chose its row would
  // finish (Enter) or advance (Button 1) the entry at once: held keys must be released first.
  if (NameEntryOpen == 0) {
    NameEntryOpen = 1;
    LockKeys();
  }
  AddPlatBG();
  ResetDraw();
  SetGradient(255, 255, 64, 1, 255, 128, 64, 1);
  SetSize(1.5f);
  Text(ScreenW / 2, 32, kNoName, 1);
  SetSize(0.8f);
  SetGradient(64, 255, 255, 1, 64, 128, 255, 1);
  Text(ScreenW / 2, 64, "for Online Highscores", 1);
  ResetDraw();
  // A cursor left elsewhere by another screen still lands on a slot.
  if (OptionCursor < 0 || OptionCursor >= kNameLength) OptionCursor = 0;
  DrawNameSlots();
  TurnNameReel();
  MoveNameSlot();
  NameEntryActions();
}

// Boxes with their characters; the cursor slot shows its reel and turns it with Up and Down.
void MyGame::DrawNameSlots() {
  const float y = float(int(ScreenH / 2));
  const float firstX = ScreenW / 2 - kSlotSpacing * float(kNameLength - 1) / 2;
  for (int i = 0; i < kNameLength; ++i) {
    const float x = float(int(float(i) * kSlotSpacing + firstX));
    const bool cursor = i == OptionCursor;
    if (cursor)
      SetCol(0, 128, 0, 0.5f);
    else
      SetCol(0, 0, 0, 0.5f);
    Rect(x, y, kSlotW, kSlotH);
    SetCol(255, 255, 255, 1);
    Text(x, y, std::string(1, kNameAlphabet[NameCode(i)]), 1);
    if (!cursor) continue;
    // Codes before the current one stand above it, fading with distance.
    for (int d = -kReelAbove; d <= kReelBelow; ++d) {
      const float alpha = 1 - float(d < 0 ? -d : d) / kReelFade;
      if (alpha <= 0) continue;
      SetAlpha(alpha);
      Text(x, y + kReelSpacing * float(d), std::string(1, kNameAlphabet[WrapCode(NameCode(i) + d)]), 1);
    }
    SetAlpha(1);
  }
}

void MyGame::TurnNameReel() {
  int& countdown = KeyLatch[kRepeatCountdown];
  int& delay = KeyLatch[kRepeatDelay];
  const int slot = OptionCursor;
  if (Joy(kUp) > kReelPressed && countdown <= 0) {
    SetNameCode(slot, WrapCode(NameCode(slot) - 1));
    countdown = delay;
    delay -= kDelayStep;
    PlaySFX(kSfxMove, 0.5f);
  }
  if (Joy(kDown) > kReelPressed && countdown <= 0) {
    SetNameCode(slot, WrapCode(NameCode(slot) + 1));
    countdown = delay;
    delay -= kDelayStep;
    PlaySFX(kSfxMove, 0.6f);
  }
  // A held direction turns at once, then again after about 30, 22, 14 and 6 frames, then every
  // 2; the countdown runs on real time.
  if (countdown > 0) countdown = int(float(countdown) - FrameScale);
  if (countdown < 0) countdown = 0;
  if (delay < kShortestDelay) delay = kShortestDelay;
  if (Joy(kUp) < kReelPressed && Joy(kDown) < kReelPressed) {
    countdown = 0;
    delay = kFirstDelay;
  }
}

void MyGame::MoveNameSlot() {
  int& latch = KeyLatch[kSlotLatch];
  if (Joy(kRight) < kReleased && Joy(kLeft) < kReleased) latch = 0;
  if (Joy(kRight) > kPressed && latch == 0) {
    latch = 1;
    OptionCursor = (OptionCursor + 1) % kNameLength;
    PlaySFX(kSfxSelect, 1.2f);
  }
  if (Joy(kLeft) > kPressed && latch == 0) {
    latch = 1;
    OptionCursor = (OptionCursor + kNameLength - 1) % kNameLength;
    PlaySFX(kSfxSelect, 0.8f);
  }
}

// Button 1 advances, Button 2 deletes, Button 3, Button 4, Escape or Enter finish.
void MyGame::NameEntryActions() {
  int& latch = KeyLatch[kActionLatch];
  const int enter = PlayKeyAll(kEnterKey);
  const int escape = PlayKeyAll(kEscapeKey);
  if (Joy(kButton1) < kReleased && Joy(kButton2) < kReleased && escape == 0 && enter == 0) latch = 0;
  // Enter finishes rather than advances, although it is also Button 1.
  if (Joy(kButton1) > kPressed && enter == 0 && latch == 0 && OptionCursor < kNameLength - 1) {
    latch = 1;
    OptionCursor += 1;
    // The new slot starts from the letter before it, so a run of one letter is quick to type.
    SetNameCode(OptionCursor, NameCode(OptionCursor - 1));
    PlaySFX(kSfxSelect, 1.5f);
  }
  if (Joy(kButton2) > kPressed && latch == 0) {
    SetNameCode(OptionCursor, 0);
    if (OptionCursor > 0) OptionCursor -= 1;
    latch = 1;
    PlaySFX(kSfxSelect, 0.5f);
  }
  const bool finish = Joy(kButton3) > kPressed || Joy(kButton4) > kPressed || escape == 1 || enter == 1;
  if (finish && latch == 0) {
    NameEntryOpen = 0;
    OptionCursor = 0;
    LockKeys();
    if (NameFromTitle == 0) {
      SubScreen = kOptionsScreen;
    } else {
      SubScreen = kNoScreen;
      NameFromTitle = 0;
      Save();
    }
  }
}
