// A headless stand for the overlay screens: the game object with the default bindings, an
// 800 x 600 canvas, and devices that the test sets key by key through the input seam. One
// Frame() is what an update does for an overlay screen: poll, then run the screen SubScreen names.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "MyGame.h"
#include "TOLVSys.h"
#include "headless_devices.h"

namespace frontend_test {

// GLFW key codes the tests press.
constexpr int kKeyUp = 265, kKeyDown = 264, kKeyLeft = 263, kKeyRight = 262;
constexpr int kKeyEnter = 257, kKeyEscape = 256, kKeyBackspace = 259;
constexpr int kKeyZ = 90, kKeyX = 88, kKeyC = 67, kKeyV = 86, kKeyQ = 81, kKeyW = 87;

class OverlayScreen : public ::testing::Test {
 protected:
  MyGame& game = ThisGame;

  void SetUp() override {
    UseHeadlessDevices();
    ASys.FillKeyNames();
    ASys.LockAll();
    ASys.AnyKey();
    game.ScreenW = 800;
    game.ScreenH = 600;
    game.FrameScale = 1;
    game.FlushKeys();
    game.KeyDefaults();
    memset(game.Settings, 0, sizeof game.Settings);
    game.Settings[SettingId::kSfxVolume] = game.Settings[SettingId::kMusicVolume] = 7;
    game.DebugMode = 0;
    game.GameMode = 0;
    game.SubScreen = 0;
    game.NameFromTitle = 0;
    game.NameEntryOpen = 0;
    game.SavePending = 0;
    game.OptionCursor = game.OptionScroll = 0;
    // No score exchange leaves the machine: requests are skipped, and one that is not would be
    // refused at once by a closed loopback port.
    MyGame::ScoreHost = "127.0.0.1";
    NETWORK_PORT = 1;
    CanConnect = 0;
    ConnectRetry = 0;
  }

  void Key(int code, int down) { ASys.Devices.Keys[code] = (unsigned char)down; }
  void Pointer(float x, float y, int down) {
    ASys.Devices.CursorX = x;
    ASys.Devices.CursorY = y;
    ASys.Devices.MouseButtons[0] = down;
  }

  // One update of the overlay screen that is open, in the order the game's update runs it.
  void Frame() {
    ASys.DrawTo = 0;
    game.AnyPointerDown = game.mdall();
    game.PollInput(game.Settings[SettingId::kInvertY]);
    game.ResetDraw();
    switch (game.SubScreen) {
      case 1: game.Options(); break;
      case 3: game.RedefineKeys(); break;
      case 4: game.EnterYourName(); break;
      default: break;
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A key held for one frame, then released for one.
  void Press(int code) {
    Key(code, 1);
    Frame();
    Key(code, 0);
    Frame();
  }
  // Opens a screen as the screen before it does: latches locked, then one frame with nothing held.
  void Open(int screen) {
    game.SubScreen = screen;
    game.LockKeys();
    Frame();
  }
};

}  // namespace frontend_test
