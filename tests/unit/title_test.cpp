// The title menu driven through the input tables: where each row leads, selecting and activating
// with keys and the pointer, cursor wrap and key repeat, Escape, the debounce of input held from
// another screen, and the one score exchange per run.
#include <algorithm>

#include "screen_driver.h"

namespace {

// The title, after one frame with nothing held.
class Title : public ScreenDriver {
protected:
  void SetUp() override {
    ScreenDriver::SetUp();
    Frame();
  }
};

// Rows are 34 units apart, the last one half a row above the bottom of the 600-unit canvas.
constexpr int kRows = MyGame::kTitleRows, kLastRow = kRows - 1;
float RowY(int row) { return 600 - 34 * (kRows - 0.5f) + 34 * float(row); }

TEST_F(Title, EachRowLeadsToItsScreen) {
  const struct { int row, menuPage, subScreen, gameBreak, nameFromTitle, debugCopy; } cases[] = {
      {0, 1, 0, 0, 0, 0},  // "Start Game": the level grid
      {1, 0, 4, 0, 1, 0},  // the name row: name entry, returning to the title
      {2, 0, 1, 0, 0, 1},  // "Options", with the overlay switch copied for it
      {3, 0, 2, 0, 0, 0},  // "Credits"
      {4, 0, 0, 0, 0, 0},                    // "How to Play": the lesson, no overlay
      {5, 0, MyGame::kFileScreen, 0, 0, 0},    // "Play a File"
      {6, 0, MyGame::kEditorScreen, 0, 0, 0},  // "Make a Stage"
      {7, 0, 0, 1, 0, 0},  // "Quit"
  };
  for (const auto& c : cases) {
    SetUp();
    game.DebugMode = 1;
    for (int i = 0; i < c.row; ++i) Press(kDownKey);
    ASSERT_EQ(game.MenuCursor, c.row);
    Press(kButton1Key);
    EXPECT_EQ(game.MenuPage, c.menuPage) << "row " << c.row;
    EXPECT_EQ(game.SubScreen, c.subScreen) << "row " << c.row;
    EXPECT_EQ(game.GameBreak, c.gameBreak) << "row " << c.row;
    EXPECT_EQ(game.NameFromTitle, c.nameFromTitle) << "row " << c.row;
    EXPECT_EQ(game.Settings[SettingId::kDebugStats], c.debugCopy) << "row " << c.row;
  }
}

TEST_F(Title, OptionsOpenAtTheTopWhereverTheyWereLeft) {
  // Opens the options from the title with the list left at `cursor` and `scroll`.
  auto openFrom = [this](int cursor, float scroll) {
    SetUp();
    game.SubScreen = 0;
    game.OptionCursor = cursor;
    game.OptionScroll = scroll;
    for (int i = 0; i < 2; ++i) Press(kDownKey);
    Press(kButton1Key);
    EXPECT_EQ(game.SubScreen, 1);
    return std::make_pair(game.OptionCursor, game.OptionScroll);
  };
  const auto fresh = openFrom(0, 0);
  const auto reopened = openFrom(5, 120);
  EXPECT_EQ(reopened.first, 0);
  EXPECT_EQ(reopened.second, fresh.second);
}

TEST_F(Title, AClickSelectsARowAndASecondClickOnItActivatesIt) {
  Click(400, RowY(2));
  EXPECT_EQ(game.MenuCursor, 2);
  EXPECT_EQ(game.SubScreen, 0) << "the first click activated the row";
  Click(400, RowY(2));
  EXPECT_EQ(game.SubScreen, 1);
}

TEST_F(Title, HoldingThePointerDownActsOnce) {
  PointerAt(400, RowY(3));
  PointerDown(1);
  Frames(10);
  EXPECT_EQ(game.MenuCursor, 3);
  EXPECT_EQ(game.SubScreen, 0) << "a held pointer activated the row it had just selected";
}

TEST_F(Title, InputHeldFromAnotherScreenDoesNothingUntilReleased) {
  const struct { const char* what; int key; bool pointer; } cases[] = {
      {"Button 1", kButton1Key, false},
      {"pointer", 0, true},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.pointer) {
      PointerAt(400, RowY(0));
      PointerDown(1);
    } else {
      Hold(c.key);
    }
    // Down when the previous screen handed over to the title.
    game.PollInput(0);
    game.LockKeys();
    Frames(5);
    EXPECT_EQ(game.MenuPage, 0) << c.what << " acted before it was released";
    PointerDown(0);
    Release(c.key);
    Frame();
    if (c.pointer)
      Click(400, RowY(0));
    else
      Press(c.key);
    EXPECT_EQ(game.MenuPage, 1) << c.what << " did not act after it was released";
  }
}

TEST_F(Title, EscapeQuitsButNotWhenItWasHeldOnArrival) {
  game.LockKeys();
  Hold(kEscapeKey);
  Frames(5);
  EXPECT_EQ(game.GameBreak, 0);
  Release(kEscapeKey);
  Frame();
  Press(kEscapeKey);
  EXPECT_EQ(game.GameBreak, 1);
}

TEST_F(Title, TheCursorWrapsAtBothEnds) {
  Press(kUpKey);
  EXPECT_EQ(game.MenuCursor, kLastRow);
  Press(kDownKey);
  EXPECT_EQ(game.MenuCursor, 0);
  Press(kLeftKey);
  EXPECT_EQ(game.MenuCursor, kLastRow);
  Press(kRightKey);
  EXPECT_EQ(game.MenuCursor, 0);
}

TEST_F(Title, AHeldDirectionMovesAtOnceThenAfter30_18And6FramesThenEvery2) {
  const int expectedMoves[] = {1, 31, 49, 55, 57, 59, 61};
  Hold(kDownKey);
  std::vector<int> moves;
  int last = game.MenuCursor;
  for (int frame = 1; frame <= 61; ++frame) {
    Frame();
    if (game.MenuCursor != last) moves.push_back(frame);
    last = game.MenuCursor;
  }
  EXPECT_EQ(moves, std::vector<int>(std::begin(expectedMoves), std::end(expectedMoves)));
  // Released and pressed again, the repeat starts slow.
  Release(kDownKey);
  Frame();
  Hold(kDownKey);
  const int before = game.MenuCursor;
  Frames(30);
  EXPECT_EQ((game.MenuCursor - before + kRows) % kRows, 1);
}

TEST_F(Title, ScoresAreExchangedOnceOnTheFirstTitleFrame) {
  game.ScoreSyncPending = 0;
  Frames(3);
  EXPECT_EQ(game.ScoreSyncPending, -1);
  size_t sends = 0;
  for (size_t at = log.find("Sending Highscores"); at != std::string::npos;
       at = log.find("Sending Highscores", at + 1))
    ++sends;
  EXPECT_EQ(sends, 1u);
}

}  // namespace

namespace {

// The size the title logo was drawn at in the frame last handed to the renderer, or 0.
double LogoSize() {
  for (int i = 0; i < DrawToRT; ++i)
    if (DrawR[i][0] == TOLVSys::kKindImage && DrawR[i][28] == MyGame::kImgLogo)
      return DrawR[i][3] * ViewScale;
  return 0;
}

TEST_F(Title, TheLogoHalvesOverTenFramesOnTheGridOrAtOnceWithMotionReduction) {
  // The 1024 x 512 logo is as wide as the 800-unit canvas allows, less a margin of 16 each side,
  // unless it would reach down to the rows (and a margin of 43 above them).
  const double full = std::min(768.0 / 1024.0, (600.0 - 34 * (kRows - 0.5) - 43) / 512.0);
  const struct { int motionReduction, framesToHalf; } cases[] = {{0, 10}, {1, 1}};
  for (const auto& c : cases) {
    SetUp();
    game.CreateBuffer(MyGame::kImgLogo, 1024);
    game.Settings[SettingId::kMotionReduction] = c.motionReduction;
    Frames(3);
    ASSERT_NEAR(LogoSize(), full, 1e-3);
    game.MenuPage = 1;
    Frames(c.framesToHalf);
    EXPECT_GT(LogoSize(), full / 2 + 1e-3) << "motion reduction " << c.motionReduction;
    Frame();
    EXPECT_NEAR(LogoSize(), full / 2, 1e-3) << "motion reduction " << c.motionReduction;
    game.MenuPage = 0;
    Frames(c.framesToHalf + 1);
    EXPECT_NEAR(LogoSize(), full, 1e-3) << "motion reduction " << c.motionReduction;
  }
}

}  // namespace
