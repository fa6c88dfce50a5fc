// The device poll: one snapshot of keyboard, mouse, window and pads per update, turned into the
// hard-wired Button table, pointer slot 0, the pad tables and the virtual keys. GLFW is read in
// ReadDevicesFromGlfw only; everything after the snapshot is plain logic on ASys.Devices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

// The renderer refreshes these every frame; until the first frame there is no overscan.
float OverscanScaleX = 1, OverscanScaleY = 1;
int Wireframe = 0;

// ===== Constants =====

static constexpr int kFocusButton = 63;
static constexpr int kFullscreenButton = 65;
static constexpr int kWireframeButton = 67;
static constexpr int kQuitButton = 100;
static constexpr int kPadMaxRead = 45;     // axes and buttons read per pad
static constexpr int kAxisBase = 50;       // Joy entry of axis 0
static constexpr int kIdentified = 98;     // Joy entry: seen at rest once
static constexpr int kPresent = 99;        // Joy entry: connected now
static constexpr float kRestLimit = 0.3f;  // sticks within this count as at rest
static constexpr float kDeadZone = 0.25f;  // pad readings within this do not drive a virtual key
static constexpr int kKeyQ = 81;
static constexpr int kKeyDigit1 = 49;
static constexpr int kPresetCount = TOLVSys::kWindowPresets;
static constexpr int kMonitorMargin = 128;  // presets leave room for panels and title bars
static constexpr int kWideShrink = 64;
static constexpr int kCursorPastEdge = 16;
static constexpr float kNoPrevious = -100;

// Which keys set each hard-wired button; 0 ends a list.
struct ButtonKeys {
  int Entry;
  int Keys[5];
};
static const ButtonKeys kButtonKeys[] = {
    {0, {265, 87, 328}},           // up: arrow, W, keypad 8
    {3, {263, 65, 324}},           // left: arrow, A, keypad 4
    {5, {262, 68, 326}},           // right: arrow, D, keypad 6
    {8, {264, 83, 325, 322}},      // down: arrow, S, keypad 5 and 2
    {10, {90, 74, 32, 257, 327}},  // Z, J, Space, Enter, keypad 7
    {11, {88, 75, 341, 345, 329}}, // X, K, both Ctrl, keypad 9
    {12, {67, 76, 340, 344}},      // C, L, both Shift
    {13, {86, 73, 342, 346}},      // V, I, both Alt
    {14, {66, 85}},                // B, U
    {15, {78, 79}},                // N, O
    {64, {291}},                   // F2
    {65, {300}},                   // F11
    {66, {299}},                   // F10
    {67, {298}},                   // F9
    {68, {290}},                   // F1
    {98, {257}},                   // Enter
    {99, {256}},                   // Escape
    {100, {293}},                  // F4
};

// Window presets: width = monitor height less the margin, times the factor.
static const float kPresetFactors[kPresetCount] = {1.3333f, 1.77777f, 0.75f, 1.775f,
                                                   0.5633f, 2.16f,    0.4618f};
static constexpr int kWidePreset = 6;

// ===== Reading the devices =====

void TOLVSys::ReadDevicesFromGlfw(DeviceState& d) {
  d = DeviceState{};
  // Without a window GLFW may not even be initialised: report nothing pressed and no focus.
  if (!window) return;
  for (int code = GLFW_KEY_SPACE; code <= GLFW_KEY_LAST && code < kKeyCodes; ++code)
    d.Keys[code] = glfwGetKey(window, code) == GLFW_PRESS;
  d.MouseButtons[0] = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_1) == GLFW_PRESS;
  d.MouseButtons[1] = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_2) == GLFW_PRESS;
  glfwGetCursorPos(window, &d.CursorX, &d.CursorY);
  glfwGetWindowSize(window, &d.WindowW, &d.WindowH);
  d.Focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) != 0;
  // A window destroyed from outside can only be left, the way its close button leaves it.
  d.CloseRequested = glfwWindowShouldClose(window) != 0 || WindowLostX11();
  // The monitor is asked about only while Q (the window presets' key) is down: each question is
  // a round trip to the X server, which a busy server makes cost a good part of a frame.
  GLFWmonitor* monitor = d.Keys[kKeyQ] ? glfwGetPrimaryMonitor() : nullptr;
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (mode) {
    d.MonitorW = mode->width;
    d.MonitorH = mode->height;
    glfwGetMonitorWorkarea(monitor, nullptr, nullptr, &d.WorkW, &d.WorkH);
  }
  for (int p = 0; p < kPads; ++p) {
    PadState& pad = d.Pads[p];
    if (!glfwJoystickPresent(GLFW_JOYSTICK_1 + p)) continue;
    pad.Present = 1;
    const char* name = glfwGetJoystickName(GLFW_JOYSTICK_1 + p);
    snprintf(pad.Name, sizeof pad.Name, "%s", name ? name : "");
    int count = 0;
    const float* axes = glfwGetJoystickAxes(GLFW_JOYSTICK_1 + p, &count);
    pad.AxisCount = axes ? (count < kPadInputs ? count : kPadInputs) : 0;
    for (int a = 0; a < pad.AxisCount; ++a) pad.Axes[a] = axes[a];
    const unsigned char* buttons = glfwGetJoystickButtons(GLFW_JOYSTICK_1 + p, &count);
    pad.ButtonCount = buttons ? (count < kPadInputs ? count : kPadInputs) : 0;
    for (int b = 0; b < pad.ButtonCount; ++b) pad.Buttons[b] = buttons[b] == GLFW_PRESS;
    GLFWgamepadstate state;
    if (!glfwJoystickIsGamepad(GLFW_JOYSTICK_1 + p) || !glfwGetGamepadState(GLFW_JOYSTICK_1 + p, &state))
      continue;
    pad.IsGamepad = 1;
    for (int a = 0; a < kGamepadAxes; ++a) pad.GamepadAxes[a] = state.axes[a];
    for (int b = 0; b < kGamepadButtons; ++b) pad.GamepadButtons[b] = state.buttons[b] == GLFW_PRESS;
  }
}

// ===== The poll =====

void TOLVSys::FlushKeys() { memset(Button, 0, sizeof Button); }

// Pointer slot 0 from the mouse, in canvas units. The renderer's view centre and overscan of the
// last frame turn window pixels into canvas coordinates; both axes scale by the width ratio.
static void PollMouse(TOLVSys& sys) {
  const TOLVSys::DeviceState& d = sys.Devices;
  float* t = sys.Touch[0];
  t[5] = d.MouseButtons[0] ? 1.0f : 0.0f;
  t[6] = d.MouseButtons[1] ? 1.0f : 0.0f;
  t[3] = t[1];
  t[4] = t[2];
  t[7] += 1;
  if (t[5] == 0) {
    t[7] = 0;
    t[3] = t[4] = kNoPrevious;
  }
  // A window without a size has no position to map; the pointer keeps its last place.
  if (d.WindowW > 0) {
    const float ratio = sys.ViewWidth / float(d.WindowW);
    t[1] = float(d.CursorX - d.WindowW / 2) * OverscanScaleX * ratio + sys.HalfCanvasW;
    t[2] = float(d.CursorY - d.WindowH / 2) * OverscanScaleY * ratio + sys.HalfCanvasH;
  }
  t[8] = t[3] < 0 ? 0 : t[1] - t[3];
  t[9] = t[3] < 0 ? 0 : t[2] - t[4];
}

int TOLVSys::PressLatch::Press(int down, int nowMs) {
  if (down) {
    const int fresh = !Held;
    Held = 1;
    Up = 0;
    return fresh;
  }
  if (Held && !Up) {
    Up = 1;
    UpSince = nowMs;
  }
  if (Held && nowMs - UpSince >= kPressGapMs) Held = 0;
  return 0;
}

static void PollKeyboard(TOLVSys& sys) {
  const TOLVSys::DeviceState& d = sys.Devices;
  for (const ButtonKeys& entry : kButtonKeys)
    for (int key : entry.Keys)
      if (key > 0 && d.Keys[key]) sys.Button[entry.Entry] = 1;
  if (d.CloseRequested) sys.Button[kQuitButton] = 1;
  if (sys.FullscreenLatch.Press(sys.Button[kFullscreenButton], TOLVCore::PaceMills())) sys.FlipFull();
  Wireframe = sys.Button[kWireframeButton];
}

int TOLVSys::PresetWindowSize(int digit, int mw, int mh, int& w, int& h) {
  // Without a monitor mode there is no size to derive.
  if (digit < 1 || digit > kPresetCount || mh <= kMonitorMargin) return 0;
  const float factor = kPresetFactors[digit - 1];
  h = mh - kMonitorMargin;
  if (digit == kWidePreset && float(h) * factor > float(mw)) h -= kWideShrink;
  w = int(float(h) * factor);
  return 1;
}

void TOLVSys::FitToWorkArea(int workW, int workH, int& w, int& h) {
  if (workW <= 0 || workH <= 0 || (w <= workW && h <= workH)) return;
  const double scale = std::min(double(workW) / w, double(workH) / h);
  w = std::min(workW, int(w * scale));
  h = std::min(workH, int(h * scale));
}

// Q with a digit 1..7 re-creates the window at that preset once per press, shrunk to fit the
// monitor's work area so that no part of it lies off-screen or under a panel.
static void PollWindowPresets(TOLVSys& sys) {
  const TOLVSys::DeviceState& d = sys.Devices;
  for (int digit = 1; digit <= kPresetCount; ++digit) {
    const int down = d.Keys[kKeyQ] && d.Keys[kKeyDigit1 + digit - 1];
    int w = 0, h = 0;
    if (!sys.PresetLatch[digit - 1].Press(down, TOLVCore::PaceMills())) continue;
    if (!TOLVSys::PresetWindowSize(digit, d.MonitorW, d.MonitorH, w, h)) continue;
    TOLVSys::FitToWorkArea(d.WorkW, d.WorkH, w, h);
    isFullscreen = 0;
    sys.SetScreen(w, h);
  }
}

// Where each control of GLFW's gamepad layout goes in the engine's pad layout, whose d-pad is on
// buttons 10..13 (up right down left) after the two stick buttons on 8 and 9.
static constexpr int kGamepadToPadButton[TOLVSys::kGamepadButtons] = {0, 1, 2,  3,  4,  5,  6, 7,
                                                                      14, 8, 9, 10, 11, 12, 13};

// A pad GLFW knows is read in its gamepad layout: sticks on axes 0..3 and the triggers, which
// rest at -1, on 4 and 5, out of the at-rest test. Raw layouts often put a trigger on axis 2.
static TOLVSys::PadState InGamepadLayout(const TOLVSys::PadState& raw) {
  if (!raw.IsGamepad) return raw;
  TOLVSys::PadState pad = raw;
  pad.AxisCount = TOLVSys::kGamepadAxes;
  pad.ButtonCount = TOLVSys::kGamepadButtons;
  memset(pad.Buttons, 0, sizeof pad.Buttons);
  for (int a = 0; a < TOLVSys::kGamepadAxes; ++a) pad.Axes[a] = raw.GamepadAxes[a];
  for (int b = 0; b < TOLVSys::kGamepadButtons; ++b)
    pad.Buttons[kGamepadToPadButton[b]] = raw.GamepadButtons[b];
  return pad;
}

// Copies one pad's report into its Joy row. A pad first seen with a stick pushed or a button
// held is kept silent until it has once been at rest, so a stuck control never drives the game.
static void PollPad(TOLVSys& sys, int p, int invertY) {
  const TOLVSys::PadState pad = InGamepadLayout(sys.Devices.Pads[p]);
  float* j = sys.Joy[p];
  j[kPresent] = 0;
  if (!pad.Present) return;
  j[kPresent] = 1;
  int atRest = 1;
  const int axes = pad.AxisCount < kPadMaxRead ? pad.AxisCount : kPadMaxRead;
  for (int a = 0; a < axes; ++a) {
    j[kAxisBase + a] = pad.Axes[a];
    if (a <= 3 && (pad.Axes[a] > kRestLimit || pad.Axes[a] < -kRestLimit)) atRest = 0;
  }
  if (invertY) {
    if (axes > 1) j[kAxisBase + 1] = -j[kAxisBase + 1];
    if (axes > 3) j[kAxisBase + 3] = -j[kAxisBase + 3];
  }
  const int buttons = pad.ButtonCount < kPadMaxRead ? pad.ButtonCount : kPadMaxRead;
  for (int b = 0; b < buttons; ++b) {
    j[b] = pad.Buttons[b] ? 1.0f : 0.0f;
    if (pad.Buttons[b]) atRest = 0;
  }
  if (atRest && j[kIdentified] == 0) printf("\n\n--=--\nController ID '%s'\n--=--\n\n", pad.Name);
  if (atRest) j[kIdentified] = 1;
  if (j[kIdentified] == 0) {
    for (int a = 0; a < axes; ++a) j[kAxisBase + a] = 0;
    for (int b = 0; b < buttons; ++b) j[b] = 0;
  }
}

void TOLVSys::PollInputB(int invertY) {
  ReadDevices(Devices);
  FlushKeys();
  PollMouse(*this);
  PollKeyboard(*this);
  Button[kFocusButton] = Devices.Focused ? 1 : -1;
  PollWindowPresets(*this);
  for (int p = 0; p < kPads; ++p) PollPad(*this, p, invertY);
  PollRedef();
}

// ===== Virtual keys =====

int TOLVSys::PadUsable(int pad) const {
  return pad >= 0 && pad < kPads && Joy[pad][kIdentified] == 1.0f && Joy[pad][kPresent] == 1.0f;
}

float TOLVSys::vKey(int k, int player) const {
  const int index = player * kVirtualKeys + k;
  return index >= 0 && index < int(sizeof Keyv / sizeof Keyv[0]) ? Keyv[index] : 0.0f;
}

static int IsPadCode(int code) { return code >= TOLVCore::kFirstPadCode; }

// The value one binding gives, or `v` unchanged. Pad readings replace v only when their integer
// part is larger: a pressed button or a fully deflected axis, never a half-pushed stick.
static float ResolveBinding(const TOLVSys& sys, int code, float v) {
  if (code >= 1 && code < TOLVSys::kKeyCodes) return sys.Devices.Keys[code] ? 1.0f : v;
  if (!IsPadCode(code)) return v;
  const int pad = code / 100 - 5;
  const int entry = code % 100;
  if (entry > 97 || !sys.PadUsable(pad)) return v;
  const float x = sys.Joy[pad][entry];
  const bool outside = x < -kDeadZone || x > kDeadZone;
  if (outside && std::abs(int(x)) > std::abs(int(v))) return x;
  return v;
}

// Sticks drive the first eight virtual keys whatever the bindings: first stick 0 up, 1 right,
// 2 down, 3 left; second stick 4 to 7 the same way.
static float StickFallback(const TOLVSys& sys, int k, float v) {
  if (k > 7) return v;
  for (int p = 0; p < TOLVSys::kPads; ++p) {
    if (!sys.PadUsable(p)) continue;
    const float* axis = sys.Joy[p] + kAxisBase + (k < 4 ? 0 : 2);
    const bool active = std::fabs(axis[0]) > kDeadZone || std::fabs(axis[1]) > kDeadZone;
    if (!active) continue;
    const float toward[4] = {-axis[1], axis[0], axis[1], -axis[0]};
    v = std::fmax(v, toward[k % 4]);
  }
  return v;
}

void TOLVSys::PollRedef() {
  for (int k = 0; k < kVirtualKeys; ++k) {
    float v = 0;
    for (int s = TOLVCore::kFirstBindingSlot; s < kBindingSlots; ++s) v = ResolveBinding(*this, redef[s][k], v);
    Keyv[k] = StickFallback(*this, k, v);
  }
}

// A code drives at most one virtual key, and a virtual key holds at most one code per pad: the
// newest binding goes to slot 63 and the history shifts down, the oldest falling off.
void TOLVSys::DefineKey(int k, int code) {
  if (k < 0 || k >= kVirtualKeys) return;
  if (code != 0)
    for (auto& slot : redef)
      for (int& bound : slot)
        if (bound == code) bound = 0;
  for (int s = TOLVCore::kFirstBindingSlot; s < TOLVCore::kNewestBindingSlot; ++s) {
    int& moved = redef[s][k];
    moved = redef[s + 1][k];
    if (IsPadCode(code) && moved / 100 == code / 100) moved = 0;
  }
  redef[TOLVCore::kNewestBindingSlot][k] = code;
}

void TOLVSys::ClearKeys() { memset(redef, 0, sizeof redef); }

void TOLVSys::BumpCursorSys() {
  if (!window) return;
  int w = 0, h = 0;
  glfwGetWindowSize(window, &w, &h);
  glfwSetCursorPos(window, w + kCursorPastEdge, h / 2);
}
