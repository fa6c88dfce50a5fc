// One input poll per update, and the game's queries of what it left behind. Everything the poll
// produces is a level (the state now); presses are detected by the game with its key latches.
// Pads count only while usable (seen at rest once and connected now); others read as absent.
#include <cstdio>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

// Hard-wired button indices the poll itself acts on.
static constexpr int kFocusButton = 63;
static constexpr int kF2Button = 64;
static constexpr int kF1Button = 68;
static constexpr int kQuitButton = 100;
static constexpr int kSampleMs = 1000;
static constexpr int kLastPadButton = 99;  // PlayKey widens buttons up to here with the pads
static constexpr int kAxisBase = 50;
static constexpr float kPadPress = 0.5f;

// Flips `flag` once per press of a key however long it is held.
static void Toggle(int down, int& latch, int& flag) {
  if (!down) latch = 0;
  if (down && !latch) {
    latch = 1;
    flag = 1 - flag;
  }
}

// ===== The poll =====

void TOLVCore::PollInput(int invertY) {
  PollCountLive += 1;
  const int now = Mills();
  if (now - PollSampleMark >= kSampleMs || PollSampleMark - now >= kSampleMs) {
    PollSampleMark = now;
    UpdateFPS = PollCountLive;
    PollCountLive = 0;
  }
  ASys.PollInputB(invertY);
  Toggle(ASys.Button[kF1Button], F1Latch, DebugMode);
  Toggle(ASys.Button[kF2Button], F2Latch, F2Toggle);
  if (ASys.Button[kQuitButton] == 1) GameBreak = 1;
  // Said in the log, so a test can tell when the loop has gone over to its pace without focus.
  const int active = ASys.Button[kFocusButton];
  if (active != Active && ASys.HasWindow()) Debuglog(active == 1 ? "Focus gained" : "Focus lost");
  Active = active;
  // A path too long for the buffer leaves it empty, and the screenshot is then refused.
  const string path = fstr("%s/Screenshot_%i_%s.png", SaveFolder().c_str(), GameNum,
                           DateTime_fileb().c_str());
  const bool fits = path.size() < sizeof ASys.ScreenshotName;
  snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s", fits ? path.c_str() : "");
}

// ===== Virtual keys and bindings =====

float TOLVCore::Joy(int k) { return k >= 0 && k < TOLVSys::kVirtualKeys ? ASys.vKey(k) : 0.0f; }

int TOLVCore::SetKey(int k, int code) {
  if (k < 0 || k >= TOLVSys::kVirtualKeys) return 0;
  ASys.DefineKey(k, code);
  return 1;
}

int TOLVCore::KeyValue(int k, int slot) {
  const bool valid = k >= 0 && k < TOLVSys::kVirtualKeys && slot >= 0 && slot < TOLVSys::kBindingSlots;
  return valid ? ASys.redef[slot][k] : 0;
}

void TOLVCore::FlushKeys() { ASys.ClearKeys(); }

// ===== Hard-wired buttons and the fixed pad mapping =====

// 1 when pad `p` asks for hard-wired button b by the fixed mapping: d-pad buttons 10..13 or the
// first stick for the directions, buttons 0..5 for 10..15, 7 for Enter and 6 for Escape.
static int PadPressesButton(const float* j, int b) {
  const auto pressed = [j](int button) { return j[button] > kPadPress; };
  const float* axis = j + kAxisBase;
  switch (b) {
    case 0: return pressed(10) || axis[1] < -kPadPress;
    case 3: return pressed(13) || axis[0] < -kPadPress;
    case 5: return pressed(11) || axis[0] > kPadPress;
    case 8: return pressed(12) || axis[1] > kPadPress;
    case 98: return pressed(7);
    case 99: return pressed(6);
    default: return b >= 10 && b <= 15 && pressed(b - 10);
  }
}

int TOLVCore::PlayKey(int b) {
  if (b < 0 || b >= TOLVSys::kButtons) return 0;
  int result = ASys.Button[b];
  if (PadNavigation != 1 || b > kLastPadButton) return result;
  for (int p = 0; p < TOLVSys::kPads; ++p)
    if (ASys.PadUsable(p) && PadPressesButton(ASys.Joy[p], b)) result = 1;
  return result;
}

int TOLVCore::PlayKeyAll(int b) { return PlayKey(b); }

// ===== Pads =====

float TOLVCore::StickX() {
  float sum = 0;
  for (int p = 0; p < TOLVSys::kPads; ++p)
    if (ASys.PadUsable(p)) sum += ASys.Joy[p][kAxisBase];
  return sum;
}

float TOLVCore::StickY() {
  float sum = 0;
  for (int p = 0; p < TOLVSys::kPads; ++p)
    if (ASys.PadUsable(p)) sum += ASys.Joy[p][kAxisBase + 1];
  return sum;
}

int TOLVCore::JoyDown(int b) { return JoyDown(b, 0); }

int TOLVCore::JoyDown(int b, int pad) {
  if (b < 0 || b >= kAxisBase || !ASys.PadUsable(pad)) return 0;
  return ASys.Joy[pad][b] > kPadPress;
}

float TOLVCore::JoyAxis(int a) { return JoyAxis(a, 0); }

float TOLVCore::JoyAxis(int a, int pad) {
  if (a < 0 || kAxisBase + a >= TOLVSys::kPadEntries - 2 || !ASys.PadUsable(pad)) return 0;
  return ASys.Joy[pad][kAxisBase + a];
}

// ===== Pointers =====

// Field `f` of pointer slot i, or 0 for a slot that does not exist.
static float PointerField(int i, int f) {
  return i >= 0 && i < TOLVSys::kPointerSlots ? ASys.Touch[i][f] : 0.0f;
}

int TOLVCore::mdall() {
  for (const auto& slot : ASys.Touch)
    if (slot[5] != 0) return 1;
  return 0;
}

float TOLVCore::MouseX() { return MouseX(0); }
float TOLVCore::MouseY() { return MouseY(0); }
float TOLVCore::MouseX(int i) { return PointerField(i, 1); }
float TOLVCore::MouseY(int i) { return PointerField(i, 2); }
int TOLVCore::MouseDown() { return MouseDown(0); }
int TOLVCore::MouseDown(int i) { return int(PointerField(i, 5)); }
int TOLVCore::MouseDown_Alt() { return MouseDown_Alt(0); }
int TOLVCore::MouseDown_Alt(int i) { return int(PointerField(i, 6)); }
int TOLVCore::MouseHeld() { return MouseHeld(0); }
int TOLVCore::MouseHeld(int i) { return int(PointerField(i, 7)); }
float TOLVCore::MouseWheel() { return ASys.WheelSteps; }

// A slot whose position is at or left of and above the origin holds no pointer.
static bool NoPointer(const float* slot) { return slot[1] <= 0 && slot[2] <= 0; }

int TOLVCore::MouseIn(float x, float y, float w, float h) {
  for (int i = 0; i < TOLVSys::kPointerSlots; ++i) {
    const float* t = ASys.Touch[i];
    if (NoPointer(t)) continue;
    if (t[1] >= x && t[1] <= x + w && t[2] >= y && t[2] <= y + h) return i + 1;
  }
  return 0;
}

int TOLVCore::MouseIn_Centered(float x, float y, float w, float h) {
  return MouseIn(x - w / 2, y - h / 2, w, h);
}

int TOLVCore::MouseIn_Radius(float x, float y, float r) {
  for (int i = 0; i < TOLVSys::kPointerSlots; ++i) {
    const float* t = ASys.Touch[i];
    if (NoPointer(t)) continue;
    const float dx = t[1] - x;
    const float dy = t[2] - y;
    if (dx * dx + dy * dy <= r * r) return i + 1;
  }
  return 0;
}

int TOLVCore::Button(int img, float x, float y, int frame) {
  if (img < 0 || img > 99) return 0;
  const float side = float(ASys.ImgPixels[img]) * ASys.DrawSet[12] * ViewScale;
  DrawImg(img, x, y, frame);
  const int i = MouseIn(x - side / 2, y - side / 2, side, side);
  if (i == 0 || ASys.Touch[i - 1][5] == 0) return 0;
  return i;
}

void TOLVCore::BumpCursor() { ASys.BumpCursorSys(); }
