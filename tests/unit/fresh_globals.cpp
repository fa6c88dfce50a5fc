// Linked into every unit test program: the game object and the engine's globals start each test
// suite as a new process would have them, and the engine state that one test's run leaves behind
// (the network back-off, input in flight) is put back before every test. Tests can then run in
// any order (--gtest_shuffle); a suite's own fixture still sets what its tests rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "MyGame.h"
#include "TOLVSys.h"

namespace {

// What the program started with, taken once main runs (after every static initialiser).
struct Defaults {
  int NetworkTimeout = 0;
  int NetworkPort = 0;
  std::string ScoreHost;
};

Defaults& StartValues() {
  static Defaults defaults;
  return defaults;
}

// The connection back-off and the input a test may leave half-way: presses noted but never
// polled, devices pointed at a test's filler, buttons and bindings.
void FreshEngine() {
  const Defaults& d = StartValues();
  CanConnect = 1;
  ConnectRetry = 0;
  NETWORK_TIMEOUT = d.NetworkTimeout;
  NETWORK_PORT = d.NetworkPort;
  MyGame::ScoreHost = d.ScoreHost;
  ASys.ReadDevices = TOLVSys::ReadDevicesFromGlfw;
  ASys.Devices = {};
  for (auto& tap : ASys.KeyTaps) tap = {};
  for (auto& tap : ASys.MouseTaps) tap = {};
  memset(ASys.Button, 0, sizeof ASys.Button);
  memset(ASys.Touch, 0, sizeof ASys.Touch);
  memset(ASys.Joy, 0, sizeof ASys.Joy);
  memset(ASys.Keyv, 0, sizeof ASys.Keyv);
  ASys.ClearKeys();
  ASys.FullscreenLatch = {};
  for (auto& latch : ASys.PresetLatch) latch = {};
  OverscanScaleX = OverscanScaleY = 1;
  Wireframe = 0;
}

struct FreshGlobals : testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override {
    Defaults& d = StartValues();
    d.NetworkTimeout = NETWORK_TIMEOUT;
    d.NetworkPort = NETWORK_PORT;
    d.ScoreHost = MyGame::ScoreHost;
  }
  // Before the suite's own SetUpTestSuite, which may fill the game object for all its tests.
  void OnTestSuiteStart(const testing::TestSuite&) override {
    ThisGame.~MyGame();
    new (&ThisGame) MyGame();
    FreshEngine();
  }
  void OnTestStart(const testing::TestInfo&) override {
    CanConnect = 1;
    ConnectRetry = 0;
    for (auto& tap : ASys.KeyTaps) tap = {};
    for (auto& tap : ASys.MouseTaps) tap = {};
  }
};

[[maybe_unused]] const bool kRegistered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
  return true;
}();

}  // namespace
