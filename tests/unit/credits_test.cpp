// The credits roll without a window: the shape of the default roll, how the roll scrolls and
// restarts, and which inputs leave the screen. Frames run as the game's update runs the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "headless_devices.h"
#include "screen_driver.h"

namespace {

// GLFW key codes.
constexpr int kKeyUp = 265, kKeyRight = 262, kKeyEnter = 257, kKeyEscape = 256;
constexpr int kKeyZ = 90, kKeyX = 88, kKeyP = 80, kKeyBackspace = 259;
// Each section of the roll ends with a line equal to this string, and the roll's last line is one
// too.
const std::string kDivider = "-=-=-";

// Runs the credits screen directly, with no window, on the shared game object. SetUp therefore
// resets keys, mode, page and credits, so no test inherits the last test's roll or latches.
struct CreditsScreen : testing::Test {
  MyGame& game = ThisGame;

  void SetUp() override {
    UseHeadlessDevices();
    // The default keys the screen answers to; P stands for a pad's Start button.
    ASys.ClearKeys();
    // Pairs of binding slot and key code. Z and Enter share slot 10, and Escape and P share slot
    // 8, so both keys of a pair must behave the same.
    const std::pair<int, int> bindings[] = {
        {0, kKeyUp},     {1, kKeyRight}, {10, kKeyZ},         {10, kKeyEnter},
        {11, kKeyX},     {8, kKeyEscape}, {8, kKeyP},         {9, kKeyBackspace},
    };
    for (const auto& b : bindings) game.SetKey(b.first, b.second);
    game.GameMode = 0;
    game.MenuPage = 0;
    game.AddDefaultCredits();
    // Opening comes last so the latches are locked over the roll just added.
    Open();
  }

  // The title opens the screen with every latch locked.
  void Open() {
    game.SubScreen = 2;
    // The locked latches are why a key held since the title does nothing until it has been
    // released once.
    game.LockKeys();
  }
  void Frame() {
    // One game update's worth of work. The screen runs only while SubScreen is 2, so frames after
    // leaving change nothing.
    game.AnyPointerDown = game.mdall();
    game.PollInput(0);
    game.ResetDraw();
    ASys.DrawTo = 0;
    if (game.SubScreen == 2) game.Credits();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Writes raw device state; the next Frame's PollInput picks it up.
  void Key(int code, int down) { ASys.Devices.Keys[code] = (unsigned char)down; }
};

// ===== The roll =====

TEST_F(CreditsScreen, TheDefaultRollHas81LinesInSixSectionsClosedByDividers) {
  // CreditCount is the index of the last line, not the count, so 80 means 81 lines and the loop
  // below uses <=.
  ASSERT_EQ(game.CreditCount, 80);
  std::vector<int> dividers;
  for (int i = 0; i <= game.CreditCount; ++i)
    if (game.CreditLines[i] == kDivider) dividers.push_back(i);
  // Seven dividers: one after the maker's four lines and one closing each of the six sections, the
  // last at index 80.
  ASSERT_EQ(dividers.size(), 7u);
  EXPECT_EQ(dividers.front(), 4) << "four lines name the maker before the first divider";
  EXPECT_EQ(dividers.back(), 80) << "the divider also closes the roll";
  const char* const headings[] = {"Coded In", "Graphics", "Font",
                                  "Audio",    "Music",    "Special Thanks"};
  for (int s = 0; s < 6; ++s) {
    const int heading = dividers[s] + 1;
    EXPECT_EQ(game.CreditLines[heading], headings[s]);
    EXPECT_EQ(game.CreditLines[heading + 1], "") << "a spacer follows " << headings[s];
    EXPECT_GT(dividers[s + 1] - heading, 2) << headings[s] << " has content";
  }
}

TEST_F(CreditsScreen, LinesPastTheTableAreCountedButNotKept) {
  // At -1 the first AddCredits writes index 0, so 2100 calls leave the count at 2099.
  game.CreditCount = -1;
  for (int i = 0; i < 2100; ++i) game.AddCredits("line " + std::to_string(i));
  EXPECT_EQ(game.CreditCount, 2099);
  EXPECT_EQ(game.CreditLines[1023], "line 1023");
  EXPECT_EQ(game.CreditLines[1024], "");
  // The screen draws only the lines it kept.
  Frames(3);
  EXPECT_EQ(game.SubScreen, 2);
}

// ===== Scrolling =====

TEST_F(CreditsScreen, TheRollRestartsAfterItsLastLineHasPassed) {
  // 81 lines: the roll restarts once the scroll is below -(80 + 8) x 36 = -3168.
  Frames(4224);
  // The roll scrolls 0.75 a frame, so 4224 frames give exactly -3168. That is not yet below the
  // limit; the next step would be, so the roll resets to 0.
  EXPECT_FLOAT_EQ(game.CreditScroll, -3168);
  Frame();
  EXPECT_FLOAT_EQ(game.CreditScroll, 0);
}

TEST_F(CreditsScreen, AHeldDirectionRunsTheRollThreeTimesAsFast) {
  for (int key : {kKeyUp, kKeyRight}) {
    game.CreditScroll = 0;
    Key(key, 1);
    Frames(10);
    Key(key, 0);
    // Three times the speed: 10 frames at 2.25 each gives -22.5.
    EXPECT_FLOAT_EQ(game.CreditScroll, -22.5f) << key;
  }
}

TEST_F(CreditsScreen, LeavingAndComingBackResumesTheRoll) {
  Frames(100);
  Key(kKeyEscape, 1);
  Frame();
  Key(kKeyEscape, 0);
  ASSERT_EQ(game.SubScreen, 0);
  Open();
  Frame();
  // The Escape frame scrolls too, and reopening keeps the scroll: 102 frames at 0.75 each give
  // -76.5.
  EXPECT_FLOAT_EQ(game.CreditScroll, -76.5f);
}

// ===== Leaving =====

TEST_F(CreditsScreen, ConfirmAndBackInputsLeaveButBackSelectDoesNot) {
  const struct { int key; int leaves; } cases[] = {
      {kKeyEscape, 1}, {kKeyEnter, 1}, {kKeyZ, 1},   {kKeyX, 1},
      {kKeyP, 1},      {kKeyBackspace, 0}, {kKeyUp, 0},
  };
  for (const auto& c : cases) {
    Open();
    // This frame runs with nothing held, which frees the latches Open locked, so the next press
    // counts.
    Frame();
    Key(c.key, 1);
    Frame();
    Key(c.key, 0);
    EXPECT_EQ(game.SubScreen, c.leaves ? 0 : 2) << "key " << c.key;
  }
}

TEST_F(CreditsScreen, AKeyHeldFromTheTitleMustBeReleasedFirst) {
  Key(kKeyEnter, 1);
  Frames(5);
  EXPECT_EQ(game.SubScreen, 2);
  Key(kKeyEnter, 0);
  Frame();
  Key(kKeyEnter, 1);
  Frame();
  EXPECT_EQ(game.SubScreen, 0);
  EXPECT_EQ(game.KeyLatch[LatchCell::kCreditsExit], 1) << "leaving locks the keys for the title";
}

TEST_F(CreditsScreen, AFreshTapLeavesAndAHeldOneDoesNot) {
  ASys.Devices.CursorX = 400;
  ASys.Devices.CursorY = 300;
  ASys.Devices.MouseButtons[0] = 1;
  Frames(5);
  EXPECT_EQ(game.SubScreen, 2) << "held since the title";
  ASys.Devices.MouseButtons[0] = 0;
  Frame();
  ASys.Devices.MouseButtons[0] = 1;
  Frame();
  EXPECT_EQ(game.SubScreen, 0);
}

// ===== Through the game's update =====

class CreditsFlow : public ScreenDriver {
protected:
  void SetUp() override {
    ScreenDriver::SetUp();
    // Escape drives Start by default.
    game.SetKey(8, kEscapeKey);
    game.AddDefaultCredits();
    Frame();
  }
};

TEST_F(CreditsFlow, TheTitlesCreditsRowOpensTheRollAndEscapeLeavesItWithoutQuitting) {
  // Three Down presses move the title's cursor to the credits row.
  for (int row = 0; row < 3; ++row) Press(kDownKey);
  Press(kButton1Key);
  ASSERT_EQ(game.SubScreen, 2);
  Frames(20);
  Hold(kEscapeKey);
  Frames(5);
  EXPECT_EQ(game.SubScreen, 0);
  EXPECT_EQ(game.MenuPage, 0);
  // The Escape that left the credits is still held here, and it must not also quit from the title.
  EXPECT_EQ(game.GameBreak, 0) << "the Escape held from the credits quit the title";
  Release(kEscapeKey);
  Frames(2);
  EXPECT_EQ(game.GameBreak, 0);
}

}  // namespace
