// One input poll per update, and the game's queries of what it left behind. Everything the poll
// produces is a level (the state now); presses are detected by the game with its key latches.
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

// Flips `flag` once per press of a key however long it is held.
static void Toggle(int down, int& latch, int& flag) {
  if (!down) latch = 0;
  if (down && !latch) {
    latch = 1;
    flag = 1 - flag;
  }
}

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
  Active = ASys.Button[kFocusButton];
  // A path too long for the buffer leaves it empty, and the screenshot is then refused.
  const string path = fstr("%s/Screenshot_%i_%s.png", BaseDir, GameNum, DateTime_fileb().c_str());
  const bool fits = path.size() < sizeof ASys.ScreenshotName;
  snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s", fits ? path.c_str() : "");
}

float TOLVCore::Joy(int k) { return k >= 0 && k < TOLVSys::kVirtualKeys ? ASys.Keyv[k] : 0.0f; }

int TOLVCore::mdall() {
  for (const auto& slot : ASys.Touch)
    if (slot[5] != 0) return 1;
  return 0;
}

int TOLVCore::Button(int, float, float, int) { return 0; }

int TOLVCore::PlayKey(int b) { return b >= 0 && b < TOLVSys::kButtons ? ASys.Button[b] : 0; }

int TOLVCore::SetKey(int, int) { return 0; }

int TOLVCore::KeyValue(int k, int slot) {
  const bool valid = k >= 0 && k < TOLVSys::kVirtualKeys && slot >= 0 && slot < TOLVSys::kBindingSlots;
  return valid ? ASys.redef[slot][k] : 0;
}

void TOLVCore::FlushKeys() {
  for (auto& slot : ASys.redef)
    for (int& code : slot) code = 0;
}
