// The level-select grid without a window: the devices are filled by the test and each frame runs
// as the game's update runs the page (pointer sampled before the poll, then the poll, then the
// page). Checks which tiles open, the faces they show, the cursor and its key repeat, starting a
// level by key and by pointer, and going back to the title.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "headless_devices.h"

namespace {

// GLFW key codes.
constexpr int kKeyUp = 265, kKeyRight = 262, kKeyDown = 264, kKeyLeft = 263;
constexpr int kKeyEnter = 257, kKeyEscape = 256, kKeyX = 88, kKeyP = 80, kKeyBackspace = 259;
constexpr int kColumns = 12, kRows = 12;
constexpr float kPitch = 112;

struct Grid : testing::Test {
  MyGame& game = ThisGame;

  void SetUp() override {
    UseHeadlessDevices();
    // The default keys the grid answers to; P stands for a pad's Start button.
    ASys.ClearKeys();
    const std::pair<int, int> bindings[] = {
        {0, kKeyUp}, {1, kKeyRight},  {2, kKeyDown}, {3, kKeyLeft},          {10, kKeyEnter},
        {11, kKeyX}, {8, kKeyEscape}, {8, kKeyP},    {9, kKeyBackspace},
    };
    for (const auto& b : bindings) game.SetKey(b.first, b.second);

    game.GameMode = 0;
    game.SubScreen = 0;
    game.MenuPage = 1;
    game.CurrentLevel = 0;
    game.PointerStarted = -1;
    game.OnlineScoresLoaded = 0;
    game.GridScrollX = game.GridScrollY = 0;
    game.ScreenW = 800;
    game.ScreenH = 600;
    for (int& s : game.Settings) s = 0;
    for (int& p : game.ProgressTable) p = 0;
    ASys.ImgFrames = TOLVSys::kNoFrames;
    // Arriving from the title, which locks every latch.
    game.LockKeys();
  }

  void Frame() {
    game.AnyPointerDown = game.mdall();
    game.PollInput(0);
    game.ResetDraw();
    ASys.DrawTo = 0;
    // The page runs only while the menus show it, as the game's dispatch runs it.
    if (game.GameMode == 0 && game.MenuPage == 1) game.Menu_Grid_576(kColumns, kRows);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Key(int code, int down) { ASys.Devices.Keys[code] = (unsigned char)down; }
  // Holds the key for two frames and releases it for two.
  void Press(int code) {
    Key(code, 1);
    Frames(2);
    Key(code, 0);
    Frames(2);
  }
  // The pointer is seen down one frame after the poll reads it, as in the game's update.
  void Click(float x, float y) {
    ASys.Devices.CursorX = x;
    ASys.Devices.CursorY = y;
    ASys.Devices.MouseButtons[0] = 1;
    Frames(2);
    ASys.Devices.MouseButtons[0] = 0;
    Frames(2);
  }
  // Centre of tile (column, row) once the board has settled.
  void ClickTile(int column, int row) {
    Frames(100);
    Click(game.GridScrollX + (column - 1) * kPitch, game.GridScrollY + (row - 1) * kPitch);
  }
  void Progress(int level, int progress) { game.Record(level).Progress = progress; }
  void Cursor(int x, int y) {
    game.Settings[MyGame::kGridXSetting] = x;
    game.Settings[MyGame::kGridYSetting] = y;
  }
  std::pair<int, int> Cursor() const {
    return {game.Settings[MyGame::kGridXSetting], game.Settings[MyGame::kGridYSetting]};
  }
  std::set<int> OpenLevels() {
    std::set<int> open;
    for (int c = 1; c <= kColumns; ++c)
      for (int r = 1; r <= kRows; ++r)
        if (game.GridTileOpen(c, r, kColumns, kRows))
          open.insert(game.SpiralAt(c, r, kColumns, kRows));
    return open;
  }
};

// ===== The cursor's first place =====

TEST_F(Grid, AFreshProfileStartsOnLevelOneAndASavedCursorIsKept) {
  Frame();
  EXPECT_EQ(Cursor(), std::make_pair(6, 6));
  EXPECT_EQ(game.Settings[MyGame::kSelectedLevelSetting], 1);

  Cursor(3, 2);
  Frame();
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));
  EXPECT_EQ(game.Settings[MyGame::kSelectedLevelSetting], 50);
}

// ===== Which tiles open =====

TEST_F(Grid, ALevelOpensWhenALevelBesideItHasBeenPlayed) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> progress;  // level, Progress
    std::set<int> open;
  };
  const Case cases[] = {
      {"fresh profile", {}, {1}},
      {"one stage of level 1", {{1, 1}}, {1, 2, 4, 6, 8}},
      {"level 1 complete", {{1, 5}}, {1, 2, 4, 6, 8}},
      {"a played level opens its neighbours, not itself", {{3, 5}}, {1, 2, 4, 12, 14}},
      {"Progress 4 opens the level itself too", {{50, 4}}, {1, 49, 50, 51, 81, 83}},
      {"the unnumbered column never opens", {{91, 2}}, {1, 90, 92}},
      {"record 0 opens nothing at the edges", {{0, 3}}, {1}},
  };
  for (const Case& c : cases) {
    for (int& p : game.ProgressTable) p = 0;
    for (const auto& lp : c.progress) Progress(lp.first, lp.second);
    EXPECT_EQ(OpenLevels(), c.open) << c.what;
  }
}

// Faces as drawn: the tile sheet is marked loaded so its records reach the draw list, and the
// canvas is made large enough to hold the whole board.
TEST_F(Grid, EachTileShowsTheFaceOfItsProgress) {
  ASys.ImgFrames[61] = 16;
  game.ScreenW = game.ScreenH = 2000;
  Progress(1, 5);
  Progress(2, 1);
  Progress(4, 4);
  Progress(8, 3);
  Progress(30, 5);
  Frames(200);

  std::map<int, int> faces;  // level -> frame
  int ringsAtCursor = 0;
  for (int i = 0; i < ASys.DrawTo; ++i) {
    const double* rec = ASys.Draw[i];
    const int c = int(std::lround((rec[1] - game.GridScrollX) / kPitch)) + 1;
    const int r = int(std::lround((rec[2] - game.GridScrollY) / kPitch)) + 1;
    if (rec[0] == TOLVSys::kKindImage && rec[28] == 61) {
      const int level = game.SpiralAt(c, r, kColumns, kRows);
      EXPECT_EQ(faces.count(level), 0u) << "level " << level << " drawn twice";
      faces[level] = int(rec[29]);
    }
    if (rec[0] == TOLVSys::kKindOval && std::make_pair(c, r) == Cursor()) ++ringsAtCursor;
  }
  EXPECT_EQ(faces.size(), 121u) << "every numbered tile, and no unnumbered one";
  EXPECT_EQ(faces.count(0), 0u);
  const struct { int level, frame; } expected[] = {
      {1, 6},  // complete
      {2, 2},  // one stage
      {4, 6},  // Progress 4
      {8, 4},  // three stages
      {3, 1},  // open, not played
      {7, 1},
      {30, 0},  // complete but nothing beside it played: locked
      {100, 0},
  };
  for (const auto& e : expected) EXPECT_EQ(faces[e.level], e.frame) << "level " << e.level;
  EXPECT_EQ(ringsAtCursor, 1);
}

// ===== Cursor keys =====

TEST_F(Grid, EachDirectionMovesTheCursorOneTileAndWrapsAtTheEdges) {
  struct Case {
    int fromX, fromY, key, toX, toY;
  };
  const Case cases[] = {
      {6, 6, kKeyUp, 6, 5},     {6, 6, kKeyDown, 6, 7},    {6, 6, kKeyLeft, 5, 6},
      {6, 6, kKeyRight, 7, 6},  {1, 6, kKeyLeft, 12, 6},   {12, 6, kKeyRight, 1, 6},
      {6, 1, kKeyUp, 6, 12},    {6, 12, kKeyDown, 6, 1},
  };
  Frame();
  for (const Case& c : cases) {
    Cursor(c.fromX, c.fromY);
    Press(c.key);
    EXPECT_EQ(Cursor(), std::make_pair(c.toX, c.toY)) << "from " << c.fromX << "," << c.fromY;
  }
}

TEST_F(Grid, AHeldDirectionRepeatsFasterAndFaster) {
  Frame();
  Key(kKeyRight, 1);
  std::vector<int> moves;
  for (int frame = 0; frame < 70; ++frame) {
    const int before = Cursor().first;
    Frame();
    if (Cursor().first != before) moves.push_back(frame);
  }
  EXPECT_EQ(moves, (std::vector<int>{0, 24, 42, 54, 60, 63, 66, 69}));
}

TEST_F(Grid, TheCursorWaitsFiftyFramesAfterTheEndBanner) {
  Frame();
  game.KeyLatch[LatchCell::kGridRepeatCountdown] = 50;
  Key(kKeyDown, 1);
  Frames(49);
  EXPECT_EQ(Cursor(), std::make_pair(6, 6));
  Frame();
  EXPECT_EQ(Cursor(), std::make_pair(6, 7));
}

// ===== Starting a level and going back =====

TEST_F(Grid, KeysStartAnOpenLevelOrGoBack) {
  struct Case {
    const char* what;
    int cursorX, cursorY;
    int key;
    int gameMode, menuPage, currentLevel;
  };
  const Case cases[] = {
      {"Enter on level 1", 6, 6, kKeyEnter, 11, 1, 1},
      {"Enter on open level 2", 6, 5, kKeyEnter, 11, 1, 2},
      {"a pad's Start on level 4", 7, 6, kKeyP, 11, 1, 4},
      {"Enter on locked level 3", 7, 5, kKeyEnter, 0, 1, 0},
      {"Enter on the unnumbered column", 12, 6, kKeyEnter, 0, 1, 0},
      {"Escape goes back, never starts", 6, 6, kKeyEscape, 0, 0, 0},
      {"Button 2 goes back", 6, 6, kKeyX, 0, 0, 0},
      {"Back/Select does nothing", 6, 6, kKeyBackspace, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Progress(1, 1);
    Cursor(c.cursorX, c.cursorY);
    Frame();
    Press(c.key);
    EXPECT_EQ(game.GameMode, c.gameMode) << c.what;
    EXPECT_EQ(game.MenuPage, c.menuPage) << c.what;
    EXPECT_EQ(game.CurrentLevel, c.currentLevel) << c.what;
    if (c.gameMode == 11) {
      EXPECT_EQ(game.PointerStarted, 0) << c.what;
    }
  }
}

TEST_F(Grid, AKeyHeldFromTheTitleActsOnlyAfterItIsReleased) {
  for (int key : {kKeyEnter, kKeyEscape}) {
    SetUp();
    Key(key, 1);
    Frames(10);
    EXPECT_EQ(game.GameMode, 0) << key;
    EXPECT_EQ(game.MenuPage, 1) << key;
    Key(key, 0);
    Frame();
    Press(key);
    EXPECT_TRUE(game.GameMode == 11 || game.MenuPage == 0) << key;
  }
}

TEST_F(Grid, AFirstClickSelectsATileAndASecondStartsIt) {
  Progress(1, 1);
  Frame();
  ClickTile(7, 6);
  EXPECT_EQ(Cursor(), std::make_pair(7, 6));
  EXPECT_EQ(game.GameMode, 0);
  ClickTile(7, 6);
  EXPECT_EQ(game.GameMode, 11);
  EXPECT_EQ(game.CurrentLevel, 4);
  EXPECT_EQ(game.PointerStarted, 1);
}

TEST_F(Grid, ALockedTileCanBeSelectedButNotStarted) {
  Frame();
  ClickTile(7, 5);
  EXPECT_EQ(Cursor(), std::make_pair(7, 5));
  ClickTile(7, 5);
  EXPECT_EQ(game.GameMode, 0);
  EXPECT_EQ(game.MenuPage, 1);
}

TEST_F(Grid, APointerHeldFromTheTitleSelectsNothing) {
  Frames(100);
  // Pressed on the title, over the tile the grid will show there.
  game.MenuPage = 0;
  ASys.Devices.CursorX = game.GridScrollX + 6 * kPitch;
  ASys.Devices.CursorY = game.GridScrollY + 5 * kPitch;
  ASys.Devices.MouseButtons[0] = 1;
  Frames(2);
  game.MenuPage = 1;
  game.LockKeys();
  Frames(5);
  EXPECT_EQ(Cursor(), std::make_pair(6, 6));
}

TEST_F(Grid, TheBackButtonReturnsToTheTitleEvenOverATile) {
  // Settled on level 1, the board puts level 49's tile under the back button.
  Frames(100);
  ASSERT_NEAR(game.GridScrollX + 2 * kPitch, 64, 1);
  ASSERT_NEAR(game.GridScrollY + 2 * kPitch, 54, 1);
  Click(32, 32);
  EXPECT_EQ(game.MenuPage, 0);
  EXPECT_EQ(game.GameMode, 0);
  EXPECT_EQ(Cursor(), std::make_pair(6, 6));
  EXPECT_EQ(game.KeyLatch[LatchCell::kTitleEscape], 1) << "the title starts with its keys locked";
}

// ===== Where the board settles =====

TEST_F(Grid, TheSelectedTileSettlesMidScreenOrBesideTheOnlineScores) {
  const struct { int online; float x; } cases[] = {{0, 400}, {1, 320}};
  for (const auto& c : cases) {
    SetUp();
    game.OnlineScoresLoaded = c.online;
    Cursor(3, 9);
    Frames(200);
    EXPECT_NEAR(game.GridScrollX + 2 * kPitch, c.x, 0.5) << "online " << c.online;
    EXPECT_NEAR(game.GridScrollY + 8 * kPitch, 390, 0.5) << "online " << c.online;
  }
}

}  // namespace
