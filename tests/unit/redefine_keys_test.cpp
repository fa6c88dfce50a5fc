// The default bindings and the redefine-keys screen driven through its inputs without a window:
// the cursor's walk over the drawn pad, a capture that binds the next key pressed (and never the
// key that started it), a capture that gives up, the test period, and the way back.
#include <vector>

#include "front_end_fixture.h"

namespace frontend_test {
namespace {

// The binding table of virtual key k, oldest first, empty slots left out.
std::vector<int> Bindings(MyGame& game, int k) {
  std::vector<int> codes;
  for (int slot = 0; slot < 64; ++slot)
    if (game.KeyValue(k, slot) != 0) codes.push_back(game.KeyValue(k, slot));
  return codes;
}

// Every pad p = 0..3 adds code 100 x (5 + p) + button after the keyboard keys.
std::vector<int> WithPads(std::vector<int> keys, int button) {
  for (int p = 0; p < 4; ++p) keys.push_back(500 + 100 * p + button);
  return keys;
}

void ExpectDefaultBindings(MyGame& game) {
  const std::vector<int> expected[16] = {
      WithPads({265, 328, 87}, 10),            // Up: arrow, keypad 8, W
      WithPads({262, 326, 68}, 11),            // Right: arrow, keypad 6, D
      WithPads({264, 325, 83}, 12),            // Down: arrow, keypad 5, S
      WithPads({263, 324, 65}, 13),            // Left: arrow, keypad 4, A
      {}, {}, {}, {},                          // the right stick is not bound
      WithPads({256}, 7),                      // Start: Escape
      WithPads({259}, 6),                      // Back/Select: Backspace
      WithPads({90, 75, 32, 257, 335}, 0),     // Button 1: Z, K, Space, Enter, keypad Enter
      WithPads({88, 76, 341, 345}, 1),         // Button 2: X, L, both Ctrl
      WithPads({67, 74, 342, 346}, 2),         // Button 3: C, J, both Alt
      WithPads({72, 86, 73, 340, 344}, 3),     // Button 4: H (hint), V, I, both Shift
      WithPads({89, 66, 85}, 4),               // Left Shoulder: Y (redo), B, U
      WithPads({78, 79}, 5),                   // Right Shoulder: N, O
  };
  for (int k = 0; k < 16; ++k) EXPECT_EQ(Bindings(game, k), expected[k]) << "virtual key " << k;
}

class RedefineKeys : public OverlayScreen {
 protected:
  void OpenAt(int row, int col) {
    game.RedefineRow = row;
    game.RedefineCol = col;
    game.TestTimer = game.CaptureTimer = 0;
    Open(3);
  }
  // Starts a capture on the selected key and lets its guard frames pass.
  void StartCapture() {
    Press(kKeyEnter);
    ASSERT_EQ(game.CaptureMode(), 2);
    Frames(2);
  }
};

TEST_F(RedefineKeys, KeyDefaultsBindTheKeyboardAndFourPads) { ExpectDefaultBindings(game); }

TEST_F(RedefineKeys, TheCursorWalksThePadAndWrapsOnlyVertically) {
  struct Case {
    const char* what;
    int row, col;
    std::vector<int> keys;
    int endRow, endCol;
  };
  const Case cases[] = {
      {"Up from a shoulder to Test", 0, 0, {kKeyUp}, -1, 0},
      {"then to Save", 0, 0, {kKeyUp, kKeyUp}, -2, 0},
      {"then wraps to Back and Start", 0, 1, {kKeyUp, kKeyUp, kKeyUp}, 4, 0},
      {"Down from Start wraps to Save", 4, 1, {kKeyDown}, -2, 0},
      {"Right walks the middle row and stops", 2, 0, {kKeyRight, kKeyRight, kKeyRight, kKeyRight}, 2, 3},
      {"Left stops at the first column", 1, 0, {kKeyLeft}, 1, 0},
      {"a short row clamps the column", 2, 3, {kKeyUp}, 1, 1},
      {"Test has one column", -1, 0, {kKeyRight}, -1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    OpenAt(c.row, c.col);
    for (int key : c.keys) Press(key);
    EXPECT_EQ(game.RedefineRow, c.endRow) << c.what;
    EXPECT_EQ(game.RedefineCol, c.endCol) << c.what;
    EXPECT_EQ(game.CaptureMode(), 0) << c.what;
  }
}

// The help line names hint and redo by the keys bound to them now: the defaults' H and Y, a key
// the player added, or what is left when the player took the key away.
TEST_F(RedefineKeys, TheHelpKeysAreNamedFromTheCurrentBindings) {
  constexpr int kKeyF = 70, kKeyG = 71, kKeyH = 72;
  const struct { const char* what; std::vector<std::pair<int, int>> binds; const char* help; const char* undo; } cases[] = {
      {"defaults", {}, "H Hint - hold H Show me - Y Redo", "Z Undo"},
      {"F added to the hint", {{13, kKeyF}}, "F Hint - hold F Show me - Y Redo", "Z Undo"},
      {"G added to redo", {{14, kKeyG}}, "H Hint - hold H Show me - G Redo", "Z Undo"},
      {"H taken by undo", {{10, kKeyH}}, "V Hint - hold V Show me - Y Redo", "H Undo"},
      {"a default key moved over", {{13, kKeyZ}}, "Z Hint - hold Z Show me - Y Redo", "K Undo"},
  };
  for (const auto& c : cases) {
    SetUp();
    for (const auto& [key, code] : c.binds) game.SetKey(key, code);
    EXPECT_EQ(game.HelpKeysLine(), c.help) << c.what;
    EXPECT_EQ(game.KeyedLabel(10, "Undo"), c.undo) << c.what;
  }
}

TEST_F(RedefineKeys, ACaptureBindsTheNextKeyAndTakesItFromItsOldKey) {
  OpenAt(1, 1);  // Button 4
  StartCapture();
  Press(kKeyW);
  EXPECT_EQ(game.CaptureMode(), 0);
  EXPECT_EQ(game.KeyValue(13, 63), kKeyW);
  EXPECT_EQ(Bindings(game, 0), WithPads({265, 328}, 10));  // Up lost W
  // The new binding drives the virtual key at once.
  Key(kKeyW, 1);
  Frame();
  EXPECT_EQ(game.Joy(13), 1.0f);
  EXPECT_EQ(game.Joy(0), 0.0f);
}

TEST_F(RedefineKeys, TheKeyThatStartedACaptureIsNotCaughtWhileHeld) {
  OpenAt(2, 1);  // Right
  Key(kKeyEnter, 1);
  Frame();
  ASSERT_EQ(game.CaptureMode(), 2);
  Frames(20);
  EXPECT_EQ(game.CaptureMode(), 2);
  Key(kKeyEnter, 0);
  Frame();
  Press(kKeyQ);
  EXPECT_EQ(game.CaptureMode(), 0);
  EXPECT_EQ(game.KeyValue(1, 63), kKeyQ);
  EXPECT_EQ(game.KeyValue(10, 63), 800);  // Enter is still Button 1's
}

TEST_F(RedefineKeys, ACaptureGivesUpAfter359FramesWithoutChange) {
  OpenAt(3, 0);  // Down
  StartCapture();
  Frames(350);
  EXPECT_EQ(game.CaptureMode(), 2);
  Frames(10);
  EXPECT_EQ(game.CaptureMode(), 0);
  EXPECT_EQ(game.CaptureTimer, 0);
  ExpectDefaultBindings(game);
  // The menu works again.
  Press(kKeyUp);
  EXPECT_EQ(game.RedefineRow, 2);
}

TEST_F(RedefineKeys, OpenedWithSelectHeldTheScreenWaitsForItsRelease) {
  Key(kKeyEnter, 1);
  OpenAt(0, 0);
  Frames(10);
  EXPECT_EQ(game.CaptureMode(), 1);
  Key(kKeyEnter, 0);
  Frames(2);
  EXPECT_EQ(game.CaptureMode(), 0);
  EXPECT_EQ(game.CaptureTimer, 0);
  ExpectDefaultBindings(game);
}

TEST_F(RedefineKeys, DuringATestPeriodTheCursorStaysPut) {
  OpenAt(-1, 0);
  Press(kKeyEnter);
  EXPECT_GT(game.TestTimer, 300);
  Press(kKeyDown);
  Press(kKeyUp);
  EXPECT_EQ(game.RedefineRow, -1);
  Frames(360);
  EXPECT_EQ(game.TestTimer, 0);
  Press(kKeyDown);
  EXPECT_EQ(game.RedefineRow, 0);
  EXPECT_EQ(game.SubScreen, 3);
}

TEST_F(RedefineKeys, SaveReturnsToTheOptionsAndQueuesASave) {
  game.OptionCursor = 7;  // the options' "Controller" row, which opened this screen
  OpenAt(-2, 0);
  Key(kKeyEnter, 1);
  Frame();
  EXPECT_EQ(game.SubScreen, 1);
  EXPECT_EQ(game.SavePending, 1);
  // The press that chose Save does not act again on the options screen.
  Frames(5);
  EXPECT_EQ(game.SubScreen, 1);
}

TEST_F(RedefineKeys, EscapeDoesNotLeave) {
  OpenAt(-2, 0);
  Press(kKeyEscape);
  EXPECT_EQ(game.SubScreen, 3);
}

TEST_F(RedefineKeys, DefaultsComeBackWhenTheTableIsClearedAndRebuilt) {
  OpenAt(2, 2);  // Button 3
  StartCapture();
  Press(kKeyQ);
  OpenAt(1, 0);  // Up
  StartCapture();
  Press(kKeyZ);
  ASSERT_EQ(game.KeyValue(0, 63), kKeyZ);
  game.FlushKeys();
  game.KeyDefaults();
  ExpectDefaultBindings(game);
}

}  // namespace
}  // namespace frontend_test
