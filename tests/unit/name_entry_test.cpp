// The name entry driven through its inputs without a window: reels wrap modulo 64, the cursor
// moves between the twelve slots, Button 1 and Button 2 advance and delete, every finishing input
// leaves for the right screen, and the name is kept packed two codes per setting.
#include <string>
#include <vector>

#include "front_end_fixture.h"

namespace frontend_test {
namespace {

constexpr int kSpace = 0, kHyphen = 1, kA = 12, kB = 13, kSmallB = 39, kSmallZ = 63;

class NameEntry : public OverlayScreen {
 protected:
  void OpenAt(int slot) {
    game.OptionCursor = slot;
    Open(4);
  }
};

TEST_F(NameEntry, ReelsWrapModulo64) {
  struct Case {
    const char* what;
    int start;
    int key;
    int expected;
  };
  const Case cases[] = {
      {"Up on a space shows z", kSpace, kKeyUp, kSmallZ},
      {"Down on z wraps to a space", kSmallZ, kKeyDown, kSpace},
      {"Down on a space gives a hyphen", kSpace, kKeyDown, kHyphen},
      {"Up on B gives A", kB, kKeyUp, kA},
  };
  for (const Case& c : cases) {
    SetUp();
    game.SetNameCode(5, c.start);
    OpenAt(5);
    Press(c.key);
    EXPECT_EQ(game.NameCode(5), c.expected) << c.what;
    EXPECT_EQ(game.OptionCursor, 5) << c.what;
  }
}

TEST_F(NameEntry, CursorMovesBetweenSlotsAndWrapsAtBothEnds) {
  struct Case {
    int start;
    std::vector<int> keys;
    int expected;
  };
  const Case cases[] = {
      {0, {kKeyRight}, 1},
      {11, {kKeyRight}, 0},
      {0, {kKeyLeft}, 11},
      {4, {kKeyLeft, kKeyLeft, kKeyRight}, 3},
      {3, {kKeyZ}, 4},    // Button 1 advances
      {11, {kKeyZ}, 11},  // ... but not past the last slot
      {3, {kKeyX}, 2},    // Button 2 deletes and steps back
      {0, {kKeyX}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    OpenAt(c.start);
    for (int key : c.keys) Press(key);
    EXPECT_EQ(game.OptionCursor, c.expected) << "from slot " << c.start;
    EXPECT_EQ(game.SubScreen, 4) << "from slot " << c.start;
  }
}

TEST_F(NameEntry, AdvanceStartsTheNextReelFromThePreviousLetterAndDeleteClearsTheSlot) {
  OpenAt(0);
  Press(kKeyUp);  // z
  Press(kKeyZ);
  EXPECT_EQ(game.NameCode(1), kSmallZ);
  Press(kKeyX);
  EXPECT_EQ(game.NameCode(1), kSpace);
  EXPECT_EQ(game.NameCode(0), kSmallZ);
  EXPECT_EQ(game.OptionCursor, 0);
}

TEST_F(NameEntry, FinishedNameIsStoredPackedAndShownWithItsSpaces) {
  EXPECT_EQ(game.ShowName(), "Enter Your Name");
  OpenAt(0);
  for (int i = 0; i < kA; ++i) Press(kKeyDown);
  Press(kKeyRight);
  for (int i = 0; i < kSmallB; ++i) Press(kKeyDown);
  Press(kKeyRight);
  Press(kKeyRight);
  Press(kKeyDown);
  Press(kKeyEnter);
  EXPECT_EQ(game.Settings[SettingId::kName], kA | kSmallB << 8);
  EXPECT_EQ(game.Settings[SettingId::kName + 1], kHyphen << 8);
  for (int id = 52; id <= 55; ++id) EXPECT_EQ(game.Settings[id], 0) << id;
  EXPECT_EQ(game.ShowName(), "Ab -        ");
}

TEST_F(NameEntry, AllSpacesCountAsNoName) {
  game.SetNameCode(11, kA);
  EXPECT_EQ(game.ShowName(), "           A");
  game.SetNameCode(11, kSpace);
  EXPECT_EQ(game.ShowName(), "Enter Your Name");
}

TEST_F(NameEntry, EveryFinishingInputLeavesForTheScreenThatOpenedIt) {
  struct Case {
    const char* what;
    int key;
    int fromTitle;
    int screen;
    int saves;
  };
  const Case cases[] = {
      {"Enter to the options", kKeyEnter, 0, 1, 0},
      {"Escape to the options", kKeyEscape, 0, 1, 0},
      {"Button 3 to the options", kKeyC, 0, 1, 0},
      {"Button 4 to the title", kKeyV, 1, 0, 1},
      {"Escape to the title", kKeyEscape, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    game.NameFromTitle = c.fromTitle;
    OpenAt(6);
    game.SetNameCode(6, kB);
    Press(c.key);
    EXPECT_EQ(game.SubScreen, c.screen) << c.what;
    EXPECT_EQ(game.SavePending, c.saves) << c.what;
    EXPECT_EQ(game.NameFromTitle, 0) << c.what;
    EXPECT_EQ(game.OptionCursor, 0) << c.what;
    EXPECT_EQ(game.NameCode(6), kB) << c.what;  // finishing keeps the name as it stands
  }
}

// The title opens the entry without locking the keys; the press that chose the row still must
// not finish (Enter) or advance (Button 1) it.
TEST_F(NameEntry, TheKeyThatOpenedTheScreenMustBeReleasedBeforeItActs) {
  for (const int key : {kKeyEnter, kKeyZ}) {
    SetUp();
    for (int& latch : game.KeyLatch) latch = 0;
    game.SubScreen = 4;
    Key(key, 1);
    Frames(10);
    EXPECT_EQ(game.SubScreen, 4) << key;
    EXPECT_EQ(game.OptionCursor, 0) << key;
    Key(key, 0);
    Frame();
    Press(key);
    EXPECT_EQ(key == kKeyEnter ? game.SubScreen : game.OptionCursor, 1) << key;
  }
}

// Frames between reel turns while Down is held: at once, then slower gaps shrinking to every
// second frame; releasing starts slow again.
TEST_F(NameEntry, AHeldReelSpeedsUpAndStartsSlowAgainAfterRelease) {
  OpenAt(0);
  const auto turnFrames = [this](int frames) {
    std::vector<int> turns;
    int code = game.NameCode(0);
    Key(kKeyDown, 1);
    for (int f = 1; f <= frames; ++f) {
      Frame();
      if (game.NameCode(0) != code) turns.push_back(f);
      code = game.NameCode(0);
    }
    Key(kKeyDown, 0);
    Frame();
    return turns;
  };
  const std::vector<int> expected = {1, 31, 53, 67, 73, 75, 77, 79};
  EXPECT_EQ(turnFrames(80), expected);
  EXPECT_EQ(turnFrames(31), (std::vector<int>{1, 31}));
}

}  // namespace
}  // namespace frontend_test
