// Drawing one frame of play: the board in its 3/4 view, the player, the light beams of blocks on
// targets and the play display. Nothing here changes the game; what covers what comes from the
// drawing order alone: floor marks lie flat under everything, then each row covers the rows above.
#include <cmath>

#include "MyGame.h"

namespace {

constexpr int kPlayerSheet = 1;
constexpr float kTilePixels = 32;
constexpr int kFramesPerTileRow = 6;
constexpr float kBackgroundFade = 8;
// Rows are recorded at depths that grow downwards; overlays sit in front of every row.
constexpr float kRowDepthMargin = 15;
constexpr float kOverlayDepth = 0.8f;
constexpr float kBlockAlpha = 0.75f;

// A beam of light rises from every block on a target, fading out towards the top.
constexpr float kBeamWidth = 0.8f;  // of a cell
constexpr float kBeamR = 40, kBeamG = 80, kBeamB = 200, kBeamAlpha = 0.6f;

constexpr float kCornerRadius = 48;
constexpr float kOfferW = 104, kOfferH = 26;

}  // namespace

void MyGame::DrawBoard(const BoardLayout& layout) {
  const float c = layout.Cell;
  const int sheet = int(TileSheet);
  const int rowFrame = kFramesPerTileRow * int(TileVariant);
  FadeCLS(BackR, BackG, BackB, kBackgroundFade);
  ResetDraw();
  SetSize(c / kTilePixels);

  // Targets and holes first: they are flat on the ground, so a block or the player passing over
  // one from the row below is never drawn under it.
  for (int y = 0; y < BoardH; ++y) {
    Depth(y / (BoardH + kRowDepthMargin));
    for (int x = 0; x < BoardW; ++x) {
      const int floor = int(CellAt(x, y)[kCellFloor]);
      if (floor > 0) DrawImg(sheet, std::trunc(x * c + layout.X0), std::trunc(layout.Y0 + c * 0.75f * y), rowFrame + floor);
    }
  }

  const int playerRow = int(std::lround(PlayerY));
  for (int y = 0; y < BoardH; ++y) {
    Depth(y / (BoardH + kRowDepthMargin));
    for (int x = 0; x < BoardW; ++x) {
      const float* cell = CellAt(x, y);
      const int kind = int(cell[kCellKind]);
      if (kind <= 0) continue;
      // A block that moved is kept in its new cell and drawn sliding in from the old one.
      Alpha(kind == kKindBlock ? kBlockAlpha : 1);
      DrawImg(sheet, (cell[kCellOffX] + x) * c + layout.X0, layout.Y0 + c * 0.75f * (cell[kCellOffY] + y),
              rowFrame + kind);
    }
    if (y == playerRow) {
      Alpha(1);
      DrawImg(kPlayerSheet, PlayerScreenX, PlayerScreenY, int(std::floor(PlayerFrame)));
    }
  }
}

void MyGame::DrawBeams(const BoardLayout& layout) {
  const float c = layout.Cell;
  ResetDraw();
  Depth(kOverlayDepth);
  SetGradient(kBeamR, kBeamG, kBeamB, 0, kBeamR, kBeamG, kBeamB, kBeamAlpha);
  for (int y = 0; y < BoardH; ++y) {
    for (int x = 0; x < BoardW; ++x) {
      const float* cell = CellAt(x, y);
      if (cell[kCellKind] != kKindBlock || cell[kCellFloor] != kFloorTarget) continue;
      const float bx = (cell[kCellOffX] + x) * c + layout.X0;
      // From the top of the canvas down to the block's base.
      const float bottom = layout.Y0 + c * 0.75f * (cell[kCellOffY] + y) + c * 0.375f;
      Rect(bx, bottom / 2, c * kBeamWidth, bottom);
    }
  }
}

void MyGame::DrawPlayDisplay() {
  ResetDraw();
  // F2 hides the display; its offers are then not clickable either, but the keys still work.
  if (F2Toggle != 0) return;
  SetCol(0, 0, 0, 0.2f);
  Circle(ScreenW, 0, kCornerRadius);
  // The count turns red when the allowance is spent: only undo helps then.
  if (PushesLeft > 0) {
    SetCol(100, 200, 255, 0.8f);
  } else {
    SetCol(255, 90, 70, 0.9f);
  }
  SetSize(1);
  Text(ScreenW - 16, 16, PushesLeft, 1);
  SetCol(255, 200, 100, 0.4f);
  SetSize(0.6f);
  Text(ScreenW - 24, 28, "Pushes", 1);

  ResetDraw();
  Text(16, ScreenH - 16, StageIndex);

  // Each offer sits on a light plate the size of the button, so it reads on any wall.
  const auto offer = [this](float x, const char* label) {
    SetCol(255, 236, 200, 0.75f);
    SetSize(1);
    Rect(x, OfferY(), kOfferW, kOfferH);
    SetCol(80, 60, 40);
    SetSize(0.75f);
    Text(x, OfferY(), label, 1);
  };
  if (SkipAllowed()) offer(SkipOfferX(), "Skip");
  if (UndoDepth > 0) offer(UndoOfferX(), "Undo");
}
