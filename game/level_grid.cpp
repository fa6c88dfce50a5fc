// The level-select grid: levels sit on a square spiral around level 1 at the centre of the board,
// and a level opens once a level beside it has been played, so the player works outward in any
// direction. The board glides so that the selected tile settles at a fixed point of the screen.
// Tiles the spiral leaves unnumbered (the last column and row) are neither drawn nor played: the
// cursor may rest there, but nothing opens from them or because of them.
#include "MyGame.h"
#include "front_end_keys.h"

using namespace FrontEnd;

// ===== Layout, pictures and sounds =====

static constexpr float kCellPitch = 112;
static constexpr float kTileHitBox = 72;
static constexpr float kOffScreenMargin = 128;
static constexpr float kRingRadius = kCellPitch * 0.48f;
static constexpr float kScrollEase = 8;
static constexpr float kAnchorX = 0.5f;
static constexpr float kAnchorXBesideScores = 0.4f;
static constexpr float kAnchorY = 0.65f;
static constexpr float kBackX = 32, kBackY = 32, kBackBox = 64, kBackSize = 2;
static constexpr float kTileLineSize = 0.75f;
static constexpr float kKeyLineSize = MyGame::kSmallestTextSize;
static constexpr float kParPipsBelow = 38, kParPipPitch = 12, kParPipSide = 8;
static constexpr float kParPipLit[3] = {255, 226, 96};
static constexpr float kParPipDark[3] = {40, 40, 70};

static constexpr int kBackFrame = 0;
static constexpr int kLockedFace = 0;
static constexpr int kCompleteFace = 6;

// Play marks a finished level 5, and its face shows once the tile is open. Progress 4 (four
// stages reached) shows the finished face always and opens its own tile.
static constexpr int kProgressFourStages = 4;
static constexpr int kStagesInLevel = 4;

// ===== Input: the latch cells this page uses and its thresholds =====

static constexpr int kRepeatCountdown = LatchCell::kGridRepeatCountdown, kRepeatDelay = LatchCell::kGridRepeatDelay;
static constexpr int kConfirmLatch = LatchCell::kGridConfirm, kBackLatch = LatchCell::kGridBack;
static constexpr int kPointerLatch = LatchCell::kGridPointer;

static constexpr float kPressed = 0.5f;
static constexpr float kReleased = 0.3f;
static constexpr float kDirectionReleased = 0.25f;
// A held direction moves at once, then after 24, 18, 12 and 6 frames, then every 3.
static constexpr int kFirstRepeat = 24;
static constexpr int kRepeatSpeedUp = 6;
static constexpr int kFastestRepeat = 3;

// ===== Queries =====

int MyGame::GridProgress(int level) {
  if (level < 1 || level >= kLevelRecordCount) return 0;
  return Record(level).Progress;
}

int MyGame::GridTileOpen(int column, int row, int columns, int rows) {
  const int level = SpiralAt(column, row, columns, rows);
  if (level == 0) return 0;
  if (level == 1 || GridProgress(level) == kProgressFourStages) return 1;
  const int beside[4][2] = {
      {column, row + 1}, {column, row - 1}, {column + 1, row}, {column - 1, row}};
  for (const auto& tile : beside)
    if (GridProgress(SpiralAt(tile[0], tile[1], columns, rows)) > 0) return 1;
  return 0;
}

int MyGame::GridTileFace(int progress, int open) {
  if (progress == kProgressFourStages) return kCompleteFace;
  return open ? progress + 1 : kLockedFace;
}

// ===== Actions =====

// A pointer press that has not yet acted, inside the box centred on (x, y).
static bool FreshPressIn(MyGame& game, float x, float y, float box) {
  return game.MouseIn_Centered(x, y, box, box) && game.AnyPointerDown > 0 &&
         game.KeyLatch[kPointerLatch] == 0;
}

static bool TileOnScreen(const MyGame& game, float cx, float cy) {
  return cx > -kOffScreenMargin && cy > -kOffScreenMargin && cx < game.ScreenW + kOffScreenMargin &&
         cy < game.ScreenH + kOffScreenMargin;
}

// Pointer on the tiles: a first press selects a tile, a press on the selected tile chooses it.
// Returns 1 when the selected tile was chosen.
static int GridPointer(MyGame& game, int columns, int rows) {
  int& gridX = game.Settings[MyGame::kGridXSetting];
  int& gridY = game.Settings[MyGame::kGridYSetting];
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const float cx = game.GridScrollX + c * kCellPitch, cy = game.GridScrollY + r * kCellPitch;
      if (!TileOnScreen(game, cx, cy) || game.SpiralAt(c + 1, r + 1, columns, rows) == 0) continue;
      if (!FreshPressIn(game, cx, cy, kTileHitBox)) continue;
      game.KeyLatch[kPointerLatch] = 1;
      if (gridX == c + 1 && gridY == r + 1) return 1;
      game.PlaySFX(MyGame::kSfxSelect, 1);
      gridX = c + 1;
      gridY = r + 1;
      return 0;
    }
  }
  return 0;
}

// Button 1 or Start chooses the selected tile. Escape also drives Start, so nothing confirms
// while it is down. Returns 1 when the tile was chosen.
static int GridConfirm(MyGame& game) {
  int& latch = game.KeyLatch[kConfirmLatch];
  const float button1 = game.Joy(kButton1), start = game.Joy(kStart);
  if (button1 < kReleased && start < kReleased) latch = 0;
  if ((button1 > kPressed || start > kPressed) && game.PlayKey(kEscapeKey) == 0 && latch == 0) {
    game.LockKeys();
    return 1;
  }
  return 0;
}

static void GridCursorKeys(MyGame& game, int columns, int rows) {
  int& countdown = game.KeyLatch[kRepeatCountdown];
  int& delay = game.KeyLatch[kRepeatDelay];
  countdown -= 1;
  if (delay < kFastestRepeat) delay = kFastestRepeat;
  if (countdown < 0) countdown = 0;
  const int keys[4] = {kUp, kDown, kLeft, kRight};
  bool anyHeld = false;
  for (int k : keys) anyHeld = anyHeld || game.Joy(k) >= kDirectionReleased;
  if (!anyHeld) {
    countdown = 0;
    delay = kFirstRepeat;
  }
  int& gridX = game.Settings[MyGame::kGridXSetting];
  int& gridY = game.Settings[MyGame::kGridYSetting];
  const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    if (game.Joy(keys[i]) <= kPressed || countdown != 0) continue;
    countdown = delay;
    delay -= kRepeatSpeedUp;
    gridX += steps[i][0];
    gridY += steps[i][1];
    game.PlaySFX(MyGame::kSfxMove, 1);
  }
  // The wrap ignores the spiral, so the cursor can rest on the unnumbered last column or row.
  if (gridX < 1) gridX = columns;
  if (gridX > columns) gridX = 1;
  if (gridY < 1) gridY = rows;
  if (gridY > rows) gridY = 1;
}

// A level chosen with Button 1 or Start hides the pointer and keeps the pause button out of
// sight in play; one chosen by pointer keeps both.
static void StartSelectedLevel(MyGame& game) {
  game.PlaySFX(MyGame::kSfxSelect, 1);
  game.GameMode = MyGame::kModeStartingLevel;
  game.CurrentLevel = game.Settings[MyGame::kSelectedLevelSetting];
  // Level 1's first start, on a profile new to the game, opens the lesson first.
  if (game.CurrentLevel == 1 && game.LessonState == MyGame::kLessonNotSeen) game.StartLesson(1);
  game.PointerStarted = 1;
  if (game.Joy(kButton1) > kPressed || game.Joy(kStart) > kPressed) {
    game.PointerStarted = 0;
    game.BumpCursor();
  }
}

static void BackToTitle(MyGame& game) {
  game.MenuPage = 0;
  game.LockKeys();
  game.PlaySFX(MyGame::kSfxSelect, 1);
}

// Button 2 or Start goes back (the Escape key drives Start); a pad's Start that confirmed this
// frame has already locked the back latch.
static void GridBackKeys(MyGame& game) {
  int& latch = game.KeyLatch[kBackLatch];
  const float button2 = game.Joy(kButton2), start = game.Joy(kStart);
  if (button2 < kReleased && start < kReleased) latch = 0;
  if ((button2 > kPressed || start > kPressed) && latch == 0) BackToTitle(game);
}

// ===== Drawing =====

// Four pips under a played tile, one per stage, lit for a stage solved at par without help.
static void DrawParPips(MyGame& game, float cx, float cy, int level) {
  const int atPar = game.LevelStagesAtPar(level);
  for (int s = 0; s < kStagesInLevel; ++s) {
    const float* colour = s < atPar ? kParPipLit : kParPipDark;
    game.SetCol(colour[0], colour[1], colour[2], 1);
    game.Rect(cx + (float(s) - 1.5f) * kParPipPitch, cy + kParPipsBelow, kParPipSide, kParPipSide);
  }
  game.SetCol(255, 255, 255, 1);
}

static void DrawGridTiles(MyGame& game, int columns, int rows) {
  const int gridX = game.Settings[MyGame::kGridXSetting];
  const int gridY = game.Settings[MyGame::kGridYSetting];
  game.ResetDraw();
  game.SetCol(255, 255, 255, 1);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      game.SetSize(1);
      const float cx = game.GridScrollX + c * kCellPitch, cy = game.GridScrollY + r * kCellPitch;
      if (!TileOnScreen(game, cx, cy)) continue;
      if (gridX == c + 1 && gridY == r + 1) {
        game.SetCol(255, 255, 100, 0.5f);
        game.Circle(cx, cy, kRingRadius);
        game.SetCol(255, 255, 255, 1);
      }
      const int level = game.SpiralAt(c + 1, r + 1, columns, rows);
      if (level == 0) continue;
      const int open = game.GridTileOpen(c + 1, r + 1, columns, rows);
      const int face = MyGame::GridTileFace(game.GridProgress(level), open);
      game.DrawImg(MyGame::kImgMenuGrid, cx, cy, face);
      if (open && game.GridProgress(level) > 0) DrawParPips(game, cx, cy, level);
    }
  }
}

// What the selected tile holds, in the bottom-right corner.
static string SelectedTileLine(MyGame& game, int level, int open) {
  if (level == 0) return "";
  const int progress = game.GridProgress(level);
  if (!open) return game.fstr("Level %i - Locked", level);
  if (progress == 0) return game.fstr("Level %i", level);
  const int atPar = game.LevelStagesAtPar(level);
  if (progress >= kProgressFourStages) return game.fstr("Level %i - Complete - %i at Par", level, atPar);
  return game.fstr("Level %i - %i of %i Stages - %i at Par", level, progress, kStagesInLevel, atPar);
}

static void DrawGridLabels(MyGame& game, int level, int open) {
  game.ResetDraw();
  game.SetSize(kBackSize);
  game.SetCol(255, 200, 200, 0.75f);
  game.DrawImg(MyGame::kImgOptions, kBackX, kBackY, kBackFrame);
  // Smaller than the total above it, so that it fits a portrait screen beside the tiles.
  game.ResetDraw();
  game.SetSize(kTileLineSize);
  game.Text(game.ScreenW - 8, game.ScreenH - 16, SelectedTileLine(game, level, open), 2);
  // How to play a level, with the keys the player has bound.
  game.ResetDraw();
  game.SetSize(kKeyLineSize);
  game.Text(8, game.ScreenH - 16,
            game.fstr("%s - %s", game.KeyedLabel(kButton1, "Play").c_str(), game.KeyedLabel(kStart, "Back").c_str()), 0);
  // The total counts stages, a finished level four.
  game.ResetDraw();
  game.Text(game.ScreenW - 16, 16, game.fstr("Stages Cleared : %i", game.StagesCleared()), 2);
}

// ===== The page =====

void MyGame::Menu_Grid_576(int columns, int rows) {
  int& gridX = Settings[kGridXSetting];
  int& gridY = Settings[kGridYSetting];
  if (gridX == 0 && gridY == 0) {
    gridX = (columns + 1) / 2;
    gridY = (rows + 1) / 2;
  }
  if (AnyPointerDown == 0) KeyLatch[kPointerLatch] = 0;

  const float anchorX = OnlineScoresLoaded == 1 ? kAnchorXBesideScores : kAnchorX;
  const float targetX = ScreenW * anchorX - (gridX - 1) * kCellPitch;
  const float targetY = ScreenH * kAnchorY - (gridY - 1) * kCellPitch;
  GridScrollY -= (GridScrollY - targetY) / kScrollEase;
  GridScrollX -= (GridScrollX - targetX) / kScrollEase;

  // The back button is drawn over the board, so a press on it is the button's even where a tile
  // lies under it; going back locks the pointer latch, which keeps the tiles from taking it too.
  if (FreshPressIn(*this, kBackX, kBackY, kBackBox)) BackToTitle(*this);
  int chosen = GridPointer(*this, columns, rows);
  DrawGridTiles(*this, columns, rows);
  Menu_Logo();
  // The tile the cursor is on now; a cursor move below takes effect next frame.
  const int level = SpiralAt(gridX, gridY, columns, rows);
  const int open = GridTileOpen(gridX, gridY, columns, rows);
  Settings[kSelectedLevelSetting] = level;
  if (GridConfirm(*this)) chosen = 1;
  GridCursorKeys(*this, columns, rows);
  // A locked tile, once chosen, does nothing further.
  if (chosen && open) StartSelectedLevel(*this);

  GridBackKeys(*this);
  DrawGridLabels(*this, level, open);
  if (OnlineScoresLoaded == 1) DrawOnlineTable();
}
