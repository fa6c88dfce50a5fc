// Input through a real window: under an X server (Xvfb in CI) xdotool presses keys and moves the
// mouse, and the poll must see them in the Button table, the bound virtual key and pointer slot 0.
// Without a display, or without xdotool, the test skips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

namespace {

constexpr const char* kTitle = "Plintor Input Probe";
constexpr int kRightArrow = 262;
constexpr int kRightButton = 5;
constexpr int kWaitMs = 3000;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, p)) out += line;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    setenv("ALSOFT_DRIVERS", "null", 1);
    testing::internal::CaptureStdout();
    // The process id keeps xdotool from finding another test's window.
    title = std::string(kTitle) + " " + std::to_string(getpid());
    const int up = core.Begin(576, title);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(up, 1) << "no window could be opened on " << getenv("DISPLAY");
    started = true;
    core.DebugMode = 0;
    Frame();
    // The window must be mapped before xdotool can find it.
    ASSERT_TRUE(WaitFor([this] {
      window = Shell("xdotool search --name '" + title + "' 2>/dev/null | head -n 1");
      return !window.empty();
    })) << "xdotool cannot find the window";
    Shell("xdotool windowmove " + window + " 0 0");
    Shell("xdotool windowfocus " + window + " 2>/dev/null");
    ASSERT_TRUE(WaitFor([this] { return core.Active == 1; })) << "the window never got focus";
  }
  void TearDown() override {
    if (!started) return;
    Shell("xdotool keyup Right mouseup 1 2>/dev/null");
    testing::internal::CaptureStdout();
    core.Terminate();
    testing::internal::GetCapturedStdout();
  }
  // One render (which pumps window events) and one poll, as the main loop does.
  void Frame() {
    float w = 0, h = 0;
    core.RenderGame(w, h);
    core.PollInput(0);
  }
  // Runs frames until `done` holds or the wait runs out.
  bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; waited < kWaitMs; waited += 20) {
      Frame();
      if (done()) return true;
      TOLVCore::Rest(20);
    }
    return false;
  }

  TOLVCore core;
  bool started = false;
  std::string title, window;
};

// Keys and mouse are checked in one test: tests of one window share the display's keyboard focus,
// so two of them running side by side would steal it from each other.
TEST_F(WindowInputTest, KeyPressesAndTheMouseReachThePoll) {
  SCOPED_TRACE("keyboard");
  core.SetKey(1, kRightArrow);
  Shell("xdotool keydown Right");
  EXPECT_TRUE(WaitFor([] { return ASys.Button[kRightButton] == 1; }));
  EXPECT_EQ(core.Joy(1), 1.0f);
  EXPECT_EQ(core.PlayKey(kRightButton), 1);
  Shell("xdotool keyup Right");
  EXPECT_TRUE(WaitFor([] { return ASys.Button[kRightButton] == 0; }));
  EXPECT_EQ(core.Joy(1), 0.0f);

  SCOPED_TRACE("mouse");
  Shell("xdotool mousemove --window " + window + " 200 150");
  EXPECT_TRUE(WaitFor([this] { return core.MouseX() == 200 && core.MouseY() == 150; }))
      << "pointer at " << core.MouseX() << ", " << core.MouseY();
  EXPECT_EQ(core.MouseIn(190, 140, 20, 20), 1);
  // A window half the size shows the same 800-unit canvas: one pixel is two units.
  Shell("xdotool windowsize " + window + " 400 300");
  ASSERT_TRUE(WaitFor([this] { return core.PixelW == 400 && core.PixelH == 300; }))
      << "window stayed " << core.PixelW << " x " << core.PixelH;
  Shell("xdotool mousemove --window " + window + " 100 75");
  EXPECT_TRUE(WaitFor([this] { return core.MouseX() == 200 && core.MouseY() == 150; }))
      << "pointer at " << core.MouseX() << ", " << core.MouseY();
  Shell("xdotool mousedown 1");
  EXPECT_TRUE(WaitFor([this] { return core.MouseDown() == 1; }));
  EXPECT_GE(core.MouseHeld(), 1);
  Shell("xdotool mouseup 1");
  EXPECT_TRUE(WaitFor([this] { return core.MouseDown() == 0; }));

  SCOPED_TRACE("cursor bumped off the right edge");
  core.BumpCursor();
  EXPECT_TRUE(WaitFor([this] { return core.MouseX() == 832 && core.MouseY() == 300; }))
      << "pointer at " << core.MouseX() << ", " << core.MouseY();

  // Held F11 goes fullscreen once. Each new window is given focus as a window manager would, and
  // the keyboard's repeat then shows it the key still held.
  SCOPED_TRACE("held F11");
  testing::internal::CaptureStdout();
  Shell("xdotool keydown F11");
  for (int ms = 0; ms < 2000; ms += 20) {
    Frame();
    const std::string now = Shell("xdotool search --name '" + title + "' 2>/dev/null | tail -n 1");
    if (!now.empty() && now != window) {
      window = now;
      Shell("xdotool windowfocus " + window + " 2>/dev/null");
    }
    TOLVCore::Rest(20);
  }
  Shell("xdotool keyup F11");
  const std::string log = testing::internal::GetCapturedStdout();
  size_t replaced = 0;
  for (size_t at = log.find("Opened "); at != std::string::npos; at = log.find("Opened ", at + 1)) ++replaced;
  EXPECT_EQ(replaced, 1u) << log;
}

}  // namespace
