// Drives the game's screens without a window: a test writes keys and the mouse into the device
// snapshot the input poll reads, and each Frame() runs one whole update of the one game object,
// state machine included, so a screen is reached and left exactly as in the game.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MyGame.h"
#include "TOLVSys.h"

class ScreenDriver : public testing::Test {
protected:
  // Keyboard codes (GLFW's) bound to the virtual keys the menus read.
  static constexpr int kUpKey = 265, kDownKey = 264, kLeftKey = 263, kRightKey = 262;
  static constexpr int kStartKey = 80, kBackKey = 259, kButton1Key = 90, kButton2Key = 88;
  static constexpr int kEscapeKey = 256;

  MyGame& game = ThisGame;
  // What the frames printed: the engine log and anything else.
  std::string log;

  void SetUp() override {
    ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
    ASys.Devices = {};
    ASys.Devices.Focused = 1;
    // A window exactly as big as the canvas, so window pixels are canvas units.
    ASys.Devices.WindowW = 800;
    ASys.Devices.WindowH = 600;
    ASys.ViewWidth = 800;
    ASys.HalfCanvasW = 400;
    ASys.HalfCanvasH = 300;
    OverscanScaleX = OverscanScaleY = 1;
    memset(ASys.Touch, 0, sizeof ASys.Touch);
    memset(ASys.Joy, 0, sizeof ASys.Joy);
    ASys.ClearKeys();
    const int bindings[][2] = {{0, kUpKey},    {1, kRightKey},   {2, kDownKey},
                               {3, kLeftKey},  {8, kStartKey},   {9, kBackKey},
                               {10, kButton1Key}, {11, kButton2Key}};
    for (const auto& b : bindings) game.SetKey(b[0], b[1]);

    MyGame::ScoreHost = "no such host";  // fails in the resolver, without a name server
    game.ScreenW = 800;
    game.ScreenH = 600;
    game.LoadTo = 0;
    game.GameMode = game.SubScreen = game.MenuPage = game.Paused = 0;
    game.MenuCursor = 0;
    game.ScoreSyncPending = -1;
    game.GameBreak = game.DebugMode = 0;
    game.EndKind = game.EndBanner = 0;
    game.EndTimer = 0;
    game.SavePending = 0;
    game.NameFromTitle = 0;
    for (int& s : game.Settings) s = 0;
    for (int& latch : game.KeyLatch) latch = 0;
  }

  void Frame() {
    testing::internal::CaptureStdout();
    game.Update();
    log += testing::internal::GetCapturedStdout();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Hold(int key) { ASys.Devices.Keys[key] = 1; }
  void Release(int key) { ASys.Devices.Keys[key] = 0; }
  // A key down for one frame and up for the next.
  void Press(int key) {
    Hold(key);
    Frame();
    Release(key);
    Frame();
  }
  void PointerAt(float x, float y) {
    ASys.Devices.CursorX = x;
    ASys.Devices.CursorY = y;
  }
  void PointerDown(int down) { ASys.Devices.MouseButtons[0] = down; }
  // A click: one frame down, one frame up.
  void Click(float x, float y) {
    PointerAt(x, y);
    PointerDown(1);
    Frame();
    PointerDown(0);
    Frame();
  }
};
