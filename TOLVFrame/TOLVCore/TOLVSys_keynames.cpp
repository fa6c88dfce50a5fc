// Key capture and key names for the redefine-keys screen. Capture reports the first input newly
// pressed since LockAll, so the key that started a capture never binds itself; names turn any
// key code into the short text the screen lists.
#include <cstdio>
#include <cstring>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

static constexpr int kLockCodes = 1024;
static constexpr int kLockedCodes = 1000;  // LockAll covers codes 0..999
static constexpr int kFirstKey = 32;       // GLFW's keys run from Space ...
static constexpr int kLastKey = 348;       // ... to Menu
static constexpr int kPadButtons = 50;
static constexpr float kDeadZone = 0.25f;
static constexpr int kAxisBase = 50;

// Non-zero while the input was held at the last LockAll and has not been released since.
static int ignorePress[kLockCodes] = {};
// Display names of keyboard codes 0..349; "???" where GLFW names no key.
static const char* KeyName[TOLVSys::kKeyCodes] = {};

// A run of consecutive codes and their names; the longest run is the alphabet.
static constexpr int kLongestRun = 26;
struct NameRun {
  int First;
  const char* Names[kLongestRun];
};
static const NameRun kNamedKeys[] = {
    {32, {"Space"}},
    {39, {"'"}},
    {44, {",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    {59, {";"}},
    {61, {"="}},
    {65, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}},
    {91, {"[", "\\", "]"}},
    {96, {"`"}},
    {256, {"Escape", "Return", "Tab", "Backspace", "Insert", "Delete", "Right", "Left", "Down",
           "Up", "Page Up", "Page Down", "Home", "End"}},
    {280, {"Caps Lock", "Scroll Lock", "Num Lock", "Print Screen", "Pause"}},
    {290, {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12", "F13",
           "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24", "F25"}},
    {320, {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6", "Num 7", "Num 8",
           "Num 9", "Num .", "Num /", "Num *", "Num -", "Num +", "Num Enter", "Num ="}},
    {340, {"Left Shift", "Left Ctrl", "Left Alt", "Left Super", "Right Shift", "Right Ctrl",
           "Right Alt", "Right Super", "Menu"}},
};

void TOLVSys::FillKeyNames() {
  for (const char*& name : KeyName) name = "???";
  for (const NameRun& run : kNamedKeys)
    for (int i = 0; i < kLongestRun && run.Names[i]; ++i) KeyName[run.First + i] = run.Names[i];
}

void TOLVSys::LockAll() {
  for (int code = 0; code < kLockedCodes; ++code) ignorePress[code] = 1;
}

void TOLVSys::LockOne(int code) {
  if (code >= 0 && code < kLockedCodes) ignorePress[code] = 1;
}

// Reads the keyboard now, with the taps the last poll took; pads come from the last poll. Nothing
// found is locked here, so a held key is reported again on every call until the caller locks it.
int TOLVSys::AnyKey() {
  ReadDevices(Devices);
  for (int code = kFirstKey; code <= kLastKey; ++code) {
    if (!KeyDown(code)) ignorePress[code] = 0;
    else if (!ignorePress[code]) return code;
  }
  for (int pad = 0; pad < kPads; ++pad) {
    if (!PadUsable(pad)) continue;
    for (int b = 0; b < kPadButtons; ++b) {
      const int code = TOLVCore::kFirstPadCode + 100 * pad + b;
      const float x = Joy[pad][b];
      if (x > -kDeadZone && x < kDeadZone) ignorePress[code] = 0;
      else if ((x < -kDeadZone || x > kDeadZone) && !ignorePress[code]) return code;
    }
  }
  return -1;
}

std::string TOLVSys::ButtonName(int code) const {
  if (code >= 1 && code < kKeyCodes) return std::string("[ ") + (KeyName[code] ? KeyName[code] : "???") + " ]";
  const int pad = code / 100 - 5;
  if (code / 100 <= 4 || !PadUsable(pad)) return "N/A";
  const int entry = code % 100;
  char text[40] = {};
  if (entry < kAxisBase)
    snprintf(text, sizeof text, "Joy %i Button %i", pad + 1, entry);
  else
    snprintf(text, sizeof text, "Joy %i Axis %i", pad + 1, entry - kAxisBase);
  return text;
}
