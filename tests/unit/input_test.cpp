// Input logic without a window: the tests fill the device snapshot the poll reads, then check the
// hard-wired buttons, pointer slot 0, pads, virtual keys, bindings, key capture and key names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

// Key codes used below (GLFW's).
constexpr int kSpace = 32, kA = 65, kZ = 90, kW = 87, kUp = 265, kKeypad8 = 328, kEnter = 257;
constexpr int kF1 = 290, kF4 = 293, kF11 = 300, kQ = 81, kDigit2 = 50;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The devices are whatever the test wrote into ASys.Devices.
    ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
    ASys.Devices = {};
    ASys.Devices.Focused = 1;
    memset(ASys.Touch, 0, sizeof ASys.Touch);
    memset(ASys.Joy, 0, sizeof ASys.Joy);
    memset(ASys.Keyv, 0, sizeof ASys.Keyv);
    ASys.ClearKeys();
    ASys.ViewWidth = 800;
    ASys.HalfCanvasW = 400;
    ASys.HalfCanvasH = 300;
    OverscanScaleX = OverscanScaleY = 1;
    ASys.FillKeyNames();
    core.PadNavigation = 1;
    core.DebugMode = 0;
    core.GameBreak = 0;
    ASys.FullscreenLatch = {};
    for (auto& latch : ASys.PresetLatch) latch = {};
    // Capture starts clean: every lock set, then every key seen released.
    ASys.LockAll();
    ASys.AnyKey();
  }

  void Poll() { core.PollInput(0); }
  void Key(int code, int down) { ASys.Devices.Keys[code] = (unsigned char)down; }
  // A press and release the window reports between two polls.
  void Tap(int code) {
    ASys.NoteKey(code, 1);
    ASys.NoteKey(code, 0);
  }
  // A connected pad with two sticks and 16 buttons, all at rest.
  TOLVSys::PadState& ConnectPad(int p) {
    TOLVSys::PadState& pad = ASys.Devices.Pads[p];
    pad.Present = 1;
    snprintf(pad.Name, sizeof pad.Name, "Test Pad %d", p);
    pad.AxisCount = 6;
    pad.ButtonCount = 16;
    return pad;
  }
  // Connects pad p at rest and polls once, so it is identified and usable.
  TOLVSys::PadState& UsablePad(int p) {
    TOLVSys::PadState& pad = ConnectPad(p);
    testing::internal::CaptureStdout();
    Poll();
    testing::internal::GetCapturedStdout();
    return pad;
  }

  TOLVCore core;
};

// ===== Hard-wired buttons =====

TEST_F(InputTest, HardWiredButtonsFollowTheirKeysAsLevels) {
  struct Case {
    std::vector<int> keys;
    int entry;
  };
  const Case cases[] = {
      {{kUp, kKeypad8}, 0}, {{kW}, 0},         {{325}, 8},     {{kSpace}, 10}, {{kEnter}, 10},
      {{kEnter}, 98},       {{256}, 99},       {{345}, 11},    {{344}, 12},    {{79}, 15},
      {{299}, 66},          {{298}, 67},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) Key(k, 1);
    Poll();
    EXPECT_EQ(ASys.Button[c.entry], 1) << "entry " << c.entry;
    for (int k : c.keys) Key(k, 0);
    Poll();
    EXPECT_EQ(ASys.Button[c.entry], 0) << "entry " << c.entry << " after release";
  }
}

// A tap shorter than a frame goes down and up between two polls: the window's press event makes
// the next poll read it as down, once, in every table a level would reach.
TEST_F(InputTest, ATapBetweenTwoPollsReadsAsDownInTheNextPollOnly) {
  core.SetKey(2, kZ);
  const struct {
    const char* what;
    int code;
    bool (*down)(TOLVCore&);
  } cases[] = {
      {"Up's hard-wired button", kUp, [](TOLVCore&) { return ASys.Button[0] == 1; }},
      {"Z's bound virtual key", kZ, [](TOLVCore& c) { return c.Joy(2) == 1.0f; }},
      {"Enter's button for the menus", kEnter, [](TOLVCore& c) { return c.PlayKey(98) == 1; }},
  };
  for (const auto& c : cases) {
    Tap(c.code);
    Poll();
    EXPECT_TRUE(c.down(core)) << c.what << " missed";
    Poll();
    EXPECT_FALSE(c.down(core)) << c.what << " still down a poll later";
  }
  // A key still held after its press reads down as long as it is held.
  ASys.NoteKey(kUp, 1);
  Key(kUp, 1);
  for (int i = 0; i < 3; ++i) Poll();
  EXPECT_EQ(ASys.Button[0], 1);
}

// The game counts a press where a key it read up reads down: two taps in a row must read down,
// up, down, or they would be one press.
TEST_F(InputTest, TwoTapsOfOneKeyAreTwoPressesHoweverCloseTheyCome) {
  const struct {
    const char* what;
    int heldAfter;  // the second tap is still held at the polls below
    std::vector<int> reads;
  } cases[] = {
      {"tapped twice", 0, {1, 0, 1, 0}},
      {"tapped, then pressed and held", 1, {1, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    Tap(kUp);
    Poll();
    ASys.NoteKey(kUp, 1);
    if (c.heldAfter) Key(kUp, 1);
    else ASys.NoteKey(kUp, 0);
    std::vector<int> reads = {ASys.Button[0]};
    for (int i = 0; i < 3; ++i) {
      Poll();
      reads.push_back(ASys.Button[0]);
    }
    EXPECT_EQ(reads, c.reads) << c.what;
    Key(kUp, 0);
    ASys.NoteKey(kUp, 0);
    Poll();
  }
}

TEST_F(InputTest, AClickBetweenTwoPollsIsAOnePollPressOfThatButton) {
  ASys.NoteMouseButton(0, 1);
  ASys.NoteMouseButton(0, 0);
  Poll();
  EXPECT_EQ(core.MouseDown(), 1);
  EXPECT_EQ(core.MouseHeld(), 1);
  EXPECT_EQ(core.MouseDown_Alt(), 0);
  Poll();
  EXPECT_EQ(core.MouseDown(), 0);
  ASys.NoteMouseButton(1, 1);
  ASys.NoteMouseButton(1, 0);
  Poll();
  EXPECT_EQ(core.MouseDown(), 0);
  EXPECT_EQ(core.MouseDown_Alt(), 1);
}

TEST_F(InputTest, F4OrTheCloseButtonAskToQuit) {
  Key(kF4, 1);
  Poll();
  EXPECT_EQ(ASys.Button[100], 1);
  EXPECT_EQ(core.GameBreak, 1);
  Key(kF4, 0);
  core.GameBreak = 0;
  ASys.Devices.CloseRequested = 1;
  Poll();
  EXPECT_EQ(core.GameBreak, 1);
}

TEST_F(InputTest, UnfocusedWindowReadsMinusOneNotZero) {
  ASys.Devices.Focused = 0;
  Poll();
  EXPECT_EQ(ASys.Button[63], -1);
  EXPECT_EQ(core.Active, -1);
  ASys.Devices.Focused = 1;
  Poll();
  EXPECT_EQ(core.Active, 1);
}

TEST_F(InputTest, F1FlipsTheOverlayOncePerPress) {
  Key(kF1, 1);
  for (int i = 0; i < 5; ++i) Poll();
  EXPECT_EQ(core.DebugMode, 1);
  Key(kF1, 0);
  Poll();
  Key(kF1, 1);
  Poll();
  EXPECT_EQ(core.DebugMode, 0);
}

TEST(WindowPresets, SizesFollowTheMonitorHeight) {
  struct Case {
    int digit, mw, mh, w, h, valid;
  };
  const Case cases[] = {
      {1, 1920, 1080, 1269, 952, 1},
      {3, 1920, 1080, 714, 952, 1},
      {6, 1920, 1080, 1918, 888, 1},  // too wide for the monitor: 64 lower first
      {6, 2560, 1080, 2056, 952, 1},
      {7, 1920, 1080, 439, 952, 1},
      {0, 1920, 1080, 0, 0, 0},
      {8, 1920, 1080, 0, 0, 0},
      {1, 0, 0, 0, 0, 0},  // no monitor reported
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(TOLVSys::PresetWindowSize(c.digit, c.mw, c.mh, w, h), c.valid) << c.digit;
    if (!c.valid) continue;
    EXPECT_EQ(w, c.w) << "digit " << c.digit << " on " << c.mw;
    EXPECT_EQ(h, c.h) << "digit " << c.digit << " on " << c.mw;
  }
}

TEST(WindowPresets, APresetTooBigForTheWorkAreaShrinksKeepingItsShape) {
  const struct { int digit, workW, workH, w, h; } cases[] = {
      {2, 1280, 1024, 1280, 720},   // 1592 x 896 would hang off both sides
      {6, 1280, 1024, 1280, 592},   // 1797 x 832
      {4, 1280, 1024, 1280, 721},   // 1590 x 896
      {1, 1280, 1024, 1194, 896},   // fits: unchanged
      {1, 1280, 800, 1066, 800},    // a panel takes the height it would need
      {2, 0, 0, 1592, 896},         // no work area known: as is
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    ASSERT_TRUE(TOLVSys::PresetWindowSize(c.digit, 1280, 1024, w, h));
    TOLVSys::FitToWorkArea(c.workW, c.workH, w, h);
    EXPECT_EQ(w, c.w) << "digit " << c.digit << " in " << c.workW << "x" << c.workH;
    EXPECT_EQ(h, c.h) << "digit " << c.digit << " in " << c.workW << "x" << c.workH;
  }
}

// A replaced window reads a held key as up until the keyboard repeats it; only a key up for
// longer than that starts a new press.
TEST(PressLatch, OneActionPerPressEvenAcrossAReplacedWindow) {
  const struct { int down, ms, action; } steps[] = {
      {1, 0, 1},                        // pressed
      {1, 16, 0},                       // held
      {0, 32, 0}, {0, 500, 0},          // the new window has not seen the key yet
      {1, 516, 0},                      // the keyboard's repeat shows it still held
      {0, 600, 0}, {0, 1300, 0},        // released for good
      {1, 1316, 1},                     // a new press
  };
  TOLVSys::PressLatch latch;
  for (const auto& s : steps) EXPECT_EQ(latch.Press(s.down, s.ms), s.action) << "at " << s.ms << " ms";
}

TEST_F(InputTest, HeldF11OrQAndADigitReplaceTheWindowOncePerPress) {
  for (const std::vector<int>& keys : {std::vector<int>{kF11}, std::vector<int>{kQ, kDigit2}}) {
    ASys.Devices.MonitorW = 1280;
    ASys.Devices.MonitorH = 1024;
    testing::internal::CaptureStdout();
    for (int poll = 0; poll < 20; ++poll) {
      // Polls 3 to 5 come from a new window that has not yet seen the held keys.
      const int down = poll < 3 || poll > 5;
      for (int key : keys) Key(key, down);
      Poll();
    }
    const std::string log = testing::internal::GetCapturedStdout();
    size_t replaced = 0;
    for (size_t at = log.find("ERRORRZ"); at != std::string::npos; at = log.find("ERRORRZ", at + 1)) ++replaced;
    EXPECT_EQ(replaced, 1u) << "window replacements for keys " << keys[0];
    for (int key : keys) Key(key, 0);
  }
}

// ===== Bindings =====

TEST_F(InputTest, BindingACodeMovesItFromAnotherVirtualKey) {
  core.SetKey(0, kW);
  core.SetKey(1, kW);
  EXPECT_EQ(core.KeyValue(0, 63), 0);
  EXPECT_EQ(core.KeyValue(1, 63), kW);
  Key(kW, 1);
  Poll();
  EXPECT_EQ(core.Joy(0), 0.0f);
  EXPECT_EQ(core.Joy(1), 1.0f);
}

TEST_F(InputTest, SeventeenthBindingDropsTheOldest) {
  for (int i = 0; i < 17; ++i) core.SetKey(2, kA + i);
  EXPECT_EQ(core.KeyValue(2, 48), kA + 1);
  EXPECT_EQ(core.KeyValue(2, 63), kA + 16);
  for (int s = 0; s < 64; ++s) EXPECT_NE(core.KeyValue(2, s), kA) << "slot " << s;
}

TEST_F(InputTest, AVirtualKeyHoldsOneBindingPerPad) {
  core.SetKey(3, 500);  // pad 0 button 0
  core.SetKey(3, 600);  // pad 1 button 0
  core.SetKey(3, 503);  // pad 0 button 3 replaces pad 0 button 0
  EXPECT_EQ(core.KeyValue(3, 63), 503);
  EXPECT_EQ(core.KeyValue(3, 62), 600);
  EXPECT_EQ(core.KeyValue(3, 61), 0);
}

TEST_F(InputTest, BindingZeroOnlyShiftsTheHistory) {
  core.SetKey(4, kW);
  core.SetKey(4, kA);
  core.SetKey(4, 0);
  EXPECT_EQ(core.KeyValue(4, 63), 0);
  EXPECT_EQ(core.KeyValue(4, 62), kA);
  EXPECT_EQ(core.KeyValue(4, 61), kW);
  core.FlushKeys();
  for (int s = 0; s < 64; ++s) EXPECT_EQ(core.KeyValue(4, s), 0);
}

// ===== Virtual-key resolution =====

// Virtual key 9 has no stick meaning, so only its bindings count.
TEST_F(InputTest, BindingsResolveByIntegerPart) {
  struct Case {
    const char* what;
    std::vector<int> codes;  // bound to virtual key 9, oldest first
    int keyDown;             // a keyboard code held, or 0
    int button;              // pad 0 button pressed, or -1
    float axis0;             // pad 0 axis 0
    float expected;
  };
  const Case cases[] = {
      {"key held", {kZ}, kZ, -1, 0, 1.0f},
      {"key released", {kZ}, 0, -1, 0, 0.0f},
      {"unknown keyboard code", {400}, 0, -1, 0, 0.0f},
      {"pad button", {502}, 0, 2, 0, 1.0f},
      {"other pad button", {502}, 0, 3, 0, 0.0f},
      {"axis fully negative", {550}, 0, -1, -1.0f, -1.0f},
      {"axis half way is not enough", {550}, 0, -1, 0.9f, 0.0f},
      {"key beats a negative axis", {550, kZ}, kZ, -1, -1.0f, 1.0f},
      {"a negative axis does not undo a key", {kZ, 550}, kZ, -1, -1.0f, 1.0f},
      {"pad code of a fifth pad", {902}, 0, 2, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    TOLVSys::PadState& pad = UsablePad(0);
    for (int code : c.codes) core.SetKey(9, code);
    if (c.keyDown) Key(c.keyDown, 1);
    if (c.button >= 0) pad.Buttons[c.button] = 1;
    pad.Axes[0] = c.axis0;
    Poll();
    EXPECT_EQ(core.Joy(9), c.expected) << c.what;
  }
}

TEST_F(InputTest, SticksDriveTheFirstEightVirtualKeys) {
  struct Case {
    float axes[4];
    float expected[8];
  };
  const Case cases[] = {
      {{0.6f, 0, 0, 0}, {0, 0.6f, 0, 0, 0, 0, 0, 0}},
      {{-0.6f, -0.8f, 0, 0}, {0.8f, 0, 0, 0.6f, 0, 0, 0, 0}},
      {{0, 0, 0.5f, 0.7f}, {0, 0, 0, 0, 0, 0.5f, 0.7f, 0}},
      {{0.2f, -0.2f, 0.2f, 0.2f}, {0, 0, 0, 0, 0, 0, 0, 0}},  // inside the dead zone
  };
  for (const Case& c : cases) {
    SetUp();
    TOLVSys::PadState& pad = UsablePad(1);
    for (int a = 0; a < 4; ++a) pad.Axes[a] = c.axes[a];
    Poll();
    for (int k = 0; k < 8; ++k)
      EXPECT_FLOAT_EQ(core.Joy(k), c.expected[k]) << "key " << k << " axes " << c.axes[0] << ","
                                                   << c.axes[1] << "," << c.axes[2] << "," << c.axes[3];
  }
}

TEST_F(InputTest, InvertYNegatesTheVerticalAxes) {
  TOLVSys::PadState& pad = UsablePad(0);
  pad.Axes[1] = 0.9f;
  pad.Axes[3] = -0.4f;
  core.PollInput(1);
  EXPECT_FLOAT_EQ(ASys.Joy[0][51], -0.9f);
  EXPECT_FLOAT_EQ(ASys.Joy[0][53], 0.4f);
  EXPECT_FLOAT_EQ(core.Joy(0), 0.9f);  // stick pushed down reads as up
}

TEST_F(InputTest, PadSeenFirstWithAButtonHeldIsIgnoredUntilAtRest) {
  core.SetKey(10, 500);
  TOLVSys::PadState& pad = ConnectPad(0);
  pad.Buttons[0] = 1;
  pad.Axes[4] = -1;  // a trigger resting at -1 does not hold the pad back
  testing::internal::CaptureStdout();
  Poll();
  EXPECT_EQ(core.Joy(10), 0.0f);
  EXPECT_EQ(ASys.Joy[0][0], 0.0f);
  EXPECT_EQ(core.KeyName(500), "N/A");
  pad.Buttons[0] = 0;
  Poll();
  Poll();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\n\n--=--\nController ID 'Test Pad 0'\n--=--\n\n");
  pad.Buttons[0] = 1;
  Poll();
  EXPECT_EQ(core.Joy(10), 1.0f);
  EXPECT_EQ(core.JoyDown(0), 1);
}

TEST_F(InputTest, UnpluggedPadGoesSilentAndComesBackWithoutARestCheck) {
  core.SetKey(10, 500);
  TOLVSys::PadState& pad = UsablePad(0);
  pad.Buttons[0] = 1;
  Poll();
  EXPECT_EQ(core.Joy(10), 1.0f);
  pad.Present = 0;
  Poll();
  EXPECT_EQ(core.Joy(10), 0.0f);
  EXPECT_EQ(core.JoyDown(0), 0);
  EXPECT_EQ(core.StickX(), 0.0f);
  pad.Present = 1;
  Poll();
  EXPECT_EQ(core.Joy(10), 1.0f);
}

TEST_F(InputTest, OnlyTheFirst45ButtonsAndAxesAreRead) {
  TOLVSys::PadState& pad = UsablePad(0);
  pad.ButtonCount = 50;
  pad.AxisCount = 50;
  pad.Buttons[46] = 1;
  pad.Axes[46] = 0.7f;
  Poll();
  EXPECT_EQ(ASys.Joy[0][46], 0.0f);
  EXPECT_EQ(ASys.Joy[0][96], 0.0f);
}

// A pad laid out as most Linux drivers report it: triggers on axes 2 and 5 resting at -1.
TEST_F(InputTest, APadGlfwKnowsIsReadInTheGamepadLayoutWithTriggersOutOfTheRestTest) {
  TOLVSys::PadState& pad = ConnectPad(0);
  pad.Axes[2] = pad.Axes[5] = -1;
  pad.IsGamepad = 1;
  pad.GamepadAxes[4] = pad.GamepadAxes[5] = -1;
  testing::internal::CaptureStdout();
  Poll();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Controller ID"), std::string::npos);
  ASSERT_TRUE(ASys.PadUsable(0));
  pad.GamepadButtons[11] = 1;  // d-pad up
  pad.GamepadButtons[7] = 1;   // start
  pad.GamepadAxes[2] = 0.9f;   // right stick to the right
  pad.GamepadAxes[5] = 1;      // right trigger pulled
  Poll();
  EXPECT_EQ(core.PlayKey(0), 1) << "d-pad up";
  EXPECT_EQ(core.PlayKey(98), 1) << "start is Enter";
  EXPECT_FLOAT_EQ(core.Joy(5), 0.9f) << "the second stick drives virtual key 5";
  EXPECT_FLOAT_EQ(core.JoyAxis(5), 1);
  EXPECT_FLOAT_EQ(core.JoyAxis(4), -1);
}

TEST_F(InputTest, AnUnknownDeviceKeepsTheRawLayoutAndItsRestTest) {
  TOLVSys::PadState& pad = ConnectPad(0);
  pad.Axes[2] = pad.Axes[5] = -1;
  testing::internal::CaptureStdout();
  Poll();
  EXPECT_FALSE(ASys.PadUsable(0)) << "axis 2 at -1 is a pushed stick on an unknown device";
  pad.Axes[2] = 0;
  Poll();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ASys.PadUsable(0));
  pad.Buttons[10] = 1;
  Poll();
  EXPECT_EQ(core.PlayKey(0), 1) << "raw button 10 is up";
}

// ===== The fixed pad mapping =====

TEST_F(InputTest, PlayKeyWidensHardWiredButtonsWithUsablePads) {
  struct Case {
    int b;
    int button;  // pad 2 button pressed, or -1
    int axis;    // pad 2 axis moved, or -1
    float value;
    int expected;
  };
  const Case cases[] = {
      {98, 7, -1, 0, 1},     {99, 6, -1, 0, 1},     {98, 6, -1, 0, 0},   {0, 10, -1, 0, 1},
      {0, -1, 1, -0.6f, 1},  {0, -1, 1, -0.4f, 0},  {8, -1, 1, 0.6f, 1}, {3, -1, 0, -0.6f, 1},
      {5, 11, -1, 0, 1},     {12, 2, -1, 0, 1},     {15, 5, -1, 0, 1},   {16, 6, -1, 0, 0},
      {100, 7, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    TOLVSys::PadState& pad = UsablePad(2);
    if (c.button >= 0) pad.Buttons[c.button] = 1;
    if (c.axis >= 0) pad.Axes[c.axis] = c.value;
    Poll();
    EXPECT_EQ(core.PlayKey(c.b), c.expected) << "button " << c.b;
    EXPECT_EQ(core.PlayKeyAll(c.b), c.expected) << "button " << c.b;
    core.PadNavigation = 0;
    EXPECT_EQ(core.PlayKey(c.b), 0) << "button " << c.b << " without pad navigation";
  }
}

TEST_F(InputTest, PlayKeyReadsEnterFromTheKeyboardAndIgnoresUnidentifiedPads) {
  Key(kEnter, 1);
  Poll();
  EXPECT_EQ(core.PlayKey(98), 1);
  Key(kEnter, 0);
  TOLVSys::PadState& pad = ConnectPad(0);
  pad.Buttons[7] = 1;
  testing::internal::CaptureStdout();
  Poll();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(core.PlayKey(98), 0);
}

// ===== Pointer =====

TEST_F(InputTest, MouseMapsWindowPixelsToCanvasUnits) {
  struct Case {
    int w, h;
    double px, py;
    float overscanX, overscanY;
    float x, y;
  };
  const Case cases[] = {
      {800, 600, 100, 50, 1, 1, 100, 50},
      {1600, 1200, 1200, 300, 1, 1, 600, 150},  // both axes scale by the width ratio
      {800, 600, 600, 450, 1.25f, 1.5f, 650, 525},
      {801, 601, 400, 300, 1, 1, 400, 300},  // integer halves of the window
  };
  for (const Case& c : cases) {
    ASys.Devices.WindowW = c.w;
    ASys.Devices.WindowH = c.h;
    ASys.Devices.CursorX = c.px;
    ASys.Devices.CursorY = c.py;
    OverscanScaleX = c.overscanX;
    OverscanScaleY = c.overscanY;
    Poll();
    EXPECT_FLOAT_EQ(core.MouseX(), c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(core.MouseY(), c.y) << c.w << "x" << c.h;
  }
}

TEST_F(InputTest, HeldFramesAndDragFollowThePrimaryButton) {
  ASys.Devices.WindowW = 800;
  ASys.Devices.WindowH = 600;
  ASys.Devices.CursorX = 100;
  ASys.Devices.CursorY = 100;
  Poll();
  EXPECT_EQ(core.MouseHeld(), 0);
  EXPECT_EQ(ASys.Touch[0][3], -100.0f);
  EXPECT_EQ(ASys.Touch[0][8], 0.0f);
  ASys.Devices.MouseButtons[0] = 1;
  ASys.Devices.CursorX = 130;
  ASys.Devices.CursorY = 90;
  Poll();
  EXPECT_EQ(core.MouseHeld(), 1);
  EXPECT_EQ(core.MouseDown(), 1);
  EXPECT_EQ(core.mdall(), 1);
  EXPECT_FLOAT_EQ(ASys.Touch[0][8], 30);
  EXPECT_FLOAT_EQ(ASys.Touch[0][9], -10);
  Poll();
  EXPECT_EQ(core.MouseHeld(), 2);
  EXPECT_FLOAT_EQ(ASys.Touch[0][8], 0);
  ASys.Devices.MouseButtons[0] = 0;
  ASys.Devices.MouseButtons[1] = 1;
  Poll();
  EXPECT_EQ(core.MouseHeld(), 0);
  EXPECT_EQ(core.MouseDown(), 0);
  EXPECT_EQ(core.MouseDown_Alt(), 1);
  EXPECT_EQ(ASys.Touch[0][4], -100.0f);
}

TEST_F(InputTest, MouseInCountsEdgesAndNeverSeesAPointerAtTheOrigin) {
  struct Case {
    float px, py;
    float x, y, w, h;
    int inside;
    int inRadius;  // within 10 of (x, y)
  };
  const Case cases[] = {
      {100, 50, 100, 50, 10, 10, 1, 1},   // on the top-left corner
      {100, 50, 90, 40, 10, 10, 1, 0},    // on the bottom-right corner
      {100, 50, 100.5f, 50, 10, 10, 0, 1},
      {0, 0, -10, -10, 20, 20, 0, 0},     // no pointer at the origin
      {-5, 0, -10, -10, 20, 20, 0, 0},
      {0, 5, -10, -10, 20, 20, 1, 0},
      {106, 58, 100, 50, 10, 10, 1, 1},   // 6, 8 away: exactly on the radius
  };
  for (const Case& c : cases) {
    ASys.Touch[0][1] = c.px;
    ASys.Touch[0][2] = c.py;
    EXPECT_EQ(core.MouseIn(c.x, c.y, c.w, c.h), c.inside) << c.px << "," << c.py;
    EXPECT_EQ(core.MouseIn_Centered(c.x + c.w / 2, c.y + c.h / 2, c.w, c.h), c.inside);
    EXPECT_EQ(core.MouseIn_Radius(c.x, c.y, 10), c.inRadius) << c.px << "," << c.py;
  }
}

TEST_F(InputTest, MouseInReportsTheFirstPointerSlotInside) {
  ASys.Touch[3][1] = 200;
  ASys.Touch[3][2] = 200;
  EXPECT_EQ(core.MouseIn(190, 190, 20, 20), 4);
  EXPECT_EQ(core.MouseX(3), 200.0f);
  EXPECT_EQ(core.MouseX(10), 0.0f);
}

TEST_F(InputTest, ButtonReportsAPressInsideTheImageSquare) {
  constexpr int kSheet = 5;
  ASys.ImgPixels[kSheet] = 32;
  core.ResetDraw();
  core.SetSize(1);
  ASys.Touch[0][1] = 415;
  ASys.Touch[0][2] = 300;
  EXPECT_EQ(core.Button(kSheet, 400, 300, 0), 0);  // over it, not pressed
  ASys.Touch[0][5] = 1;
  EXPECT_EQ(core.Button(kSheet, 400, 300, 0), 1);
  EXPECT_EQ(core.Button(kSheet, 370, 300, 0), 0);  // 45 away from a 32-wide square's centre
  core.SetSize(3);
  EXPECT_EQ(core.Button(kSheet, 370, 300, 0), 1);  // three times the size reaches it
  const int queued = ASys.DrawTo;
  EXPECT_EQ(core.Button(100, 415, 300, 0), 0);
  EXPECT_EQ(core.Button(-1, 415, 300, 0), 0);
  EXPECT_EQ(ASys.DrawTo, queued);
}

// ===== Key capture =====

TEST_F(InputTest, CaptureWaitsForAHeldKeyToBeReleasedAndPressedAgain) {
  Key(kSpace, 1);
  core.LockForGet();
  EXPECT_EQ(core.GetKey(), -1);
  EXPECT_EQ(core.GetKey(), -1);
  Key(kSpace, 0);
  EXPECT_EQ(core.GetKey(), -1);
  Key(kSpace, 1);
  EXPECT_EQ(core.GetKey(), kSpace);
}

TEST_F(InputTest, CaptureReportsTheLowestNewKeyAndLocksNothing) {
  core.LockForGet();
  core.GetKey();  // sees both keys released
  Key(kZ, 1);
  Key(kA, 1);
  EXPECT_EQ(core.GetKey(), kA);
  EXPECT_EQ(core.GetKey(), kA);
  Key(kA, 0);
  EXPECT_EQ(core.GetKey(), kZ);
}

// Key capture reads the keyboard after the poll, when a tap has long been released.
TEST_F(InputTest, CaptureReportsATapTheLastPollTook) {
  core.LockForGet();
  core.GetKey();
  Tap(kA);
  Poll();
  EXPECT_EQ(core.GetKey(), kA);
  Poll();
  EXPECT_EQ(core.GetKey(), -1);
}

TEST_F(InputTest, CaptureWithoutALockReportsAKeyAlreadyDown) {
  Key(kEnter, 1);
  EXPECT_EQ(core.GetKey(), kEnter);
}

TEST_F(InputTest, CaptureTakesPadButtonsOnlyFromIdentifiedPads) {
  TOLVSys::PadState& pad = ConnectPad(1);
  pad.Buttons[4] = 1;
  testing::internal::CaptureStdout();
  Poll();
  core.LockForGet();
  core.GetKey();
  EXPECT_EQ(core.GetKey(), -1);  // held when first seen: pad 1 is not identified yet
  pad.Buttons[4] = 0;
  Poll();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(core.GetKey(), -1);
  pad.Axes[0] = 1;  // axes are never captured
  Poll();
  EXPECT_EQ(core.GetKey(), -1);
  pad.Buttons[4] = 1;
  Poll();
  EXPECT_EQ(core.GetKey(), 604);
}

// ===== Key names =====

TEST_F(InputTest, KeyNamesForKeysAndPads) {
  UsablePad(1);
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {257, "[ Return ]"},  {32, "[ Space ]"},          {92, "[ \\ ]"},       {96, "[ ` ]"},
      {65, "[ A ]"},        {162, "[ ??? ]"},           {1, "[ ??? ]"},       {349, "[ ??? ]"},
      {314, "[ F25 ]"},     {335, "[ Num Enter ]"},     {348, "[ Menu ]"},    {0, "N/A"},
      {-3, "N/A"},          {350, "N/A"},               {499, "N/A"},         {612, "Joy 2 Button 12"},
      {651, "Joy 2 Axis 1"}, {512, "N/A"},              {912, "N/A"},
  };
  for (const auto& c : cases) EXPECT_EQ(core.KeyName(c.code), c.name) << c.code;
}

}  // namespace
