// Drawing one frame of play: the board in its 3/4 view, the player, the light beams of blocks on
// targets and the play display. Nothing here changes the game; what covers what comes from the
// drawing order alone: floor marks lie flat under everything, then each row covers the rows above.
#include <algorithm>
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


// The display's lines: sizes, rows and colours.
constexpr float kDisplayMargin = 8;
constexpr float kLineHeight = 24;  // of a line at size 1, its plate included
constexpr float kLabelSize = 0.6f;
constexpr float kLabelHeight = kLineHeight * kLabelSize;
constexpr float kWarningSize = 0.75f;
constexpr float kWarningHeight = kLineHeight * kWarningSize;
constexpr float kWarningGap = 6;
constexpr float kLineGap = 2;
constexpr float kStageNumberX = 16, kStageNumberFromBottom = 16, kStageLabelSize = 0.7f;
constexpr float kPlatePad = 6;
constexpr float kAlignStart = 0, kAlignEnd = 2;
constexpr float kCountColour[3] = {120, 210, 255};
constexpr float kSpentColour[3] = {255, 120, 100};
constexpr float kLabelColour[3] = {255, 222, 160};
constexpr float kWarningColour[3] = {255, 200, 90};
constexpr float kStageColour[3] = {255, 255, 255};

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

int MyGame::PlayDisplayLines(DisplayLine* lines) {
  int n = 0;
  const auto add = [&](const string& text, float x, float y, float size, float align, const float* colour) {
    lines[n++] = {text, x, y, size, align, colour[0], colour[1], colour[2]};
  };
  // The count and its label stand in the top-right corner, right-aligned so neither leaves the
  // canvas at any width; a warning hangs below them.
  const float right = ScreenW - kDisplayMargin;
  add(fstr("%i", PushesLeft), right, kDisplayMargin + kLineHeight / 2, 1, kAlignEnd,
      PushesLeft > 0 ? kCountColour : kSpentColour);
  add("Pushes", right, kDisplayMargin + kLineHeight + kLabelHeight / 2, kLabelSize, kAlignEnd, kLabelColour);
  // A hint asked for says more than the warning: how to go on, or how far to undo.
  const string hint = HintLine();
  const string warning = hint.empty() ? StuckWarning() : hint;
  if (!warning.empty()) {
    add(warning, right, kDisplayMargin + kLineHeight + kLabelHeight + kWarningGap + kWarningHeight / 2,
        kWarningSize, kAlignEnd, kWarningColour);
  }
  // Where the player is: the stage number, and above it the level and the stage within it (or
  // the level file's name for a stage from a file).
  if (LessonRoom >= 0) return n;
  // Small enough to end left of the "Undo" offer beside it.
  add(fstr("Stage %i", StageIndex), kStageNumberX, ScreenH - kStageNumberFromBottom, kStageLabelSize, kAlignStart,
      kStageColour);
  const string where =
      FileStageActive != 0 ? FileStageLabel() : fstr("Level %i - %i/%i", CurrentLevel, StageInLevel + 1, kStagesPerLevel);
  add(where, kStageNumberX,
      ScreenH - kStageNumberFromBottom - kLineHeight * kStageLabelSize / 2 - kLineGap - kLabelHeight / 2, kLabelSize,
      kAlignStart, kLabelColour);
  return n;
}

MyGame::DisplayBox MyGame::PlateOf(const DisplayLine& line) {
  SetSize(line.Size);
  const float width = StringWidth(line.Text);
  const float left = line.Align == kAlignEnd ? line.X - width : line.X;
  const float half = kLineHeight / 2 * line.Size;
  return {left - kPlatePad, line.Y - half, width + 2 * kPlatePad, 2 * half};
}

void MyGame::DrawPlayDisplay() {
  ResetDraw();
  // F2 hides the display; its offers are then not clickable either, but the keys still work.
  if (F2Toggle != 0) return;
  DisplayLine lines[kMaxDisplayLines];
  const int count = PlayDisplayLines(lines);
  // Each line sits on its own dark plate, so it reads on every floor, wall and background.
  for (int i = 0; i < count; ++i) {
    const DisplayBox plate = PlateOf(lines[i]);
    ResetDraw();
    SetCol(kDisplayPlateShade, kDisplayPlateShade, kDisplayPlateShade, kDisplayPlateAlpha);
    Rect(plate.X + plate.W / 2, plate.Y + plate.H / 2, plate.W, plate.H);
  }
  for (int i = 0; i < count; ++i) {
    const DisplayLine& line = lines[i];
    ResetDraw();
    SetCol(line.R, line.G, line.B);
    SetSize(line.Size);
    Text(line.X, line.Y, line.Text, line.Align);
  }

  // Each offer sits on a light plate the size of the button (wider for a long key name), so it
  // reads on any wall, and names the key that does the same.
  const auto offer = [this](float x, const string& label) {
    ResetDraw();
    SetSize(0.75f);
    const float width = std::max(kOfferPlateW, StringWidth(label) + 2 * kPlatePad);
    ResetDraw();
    SetCol(255, 236, 200, 0.75f);
    Rect(x, OfferY(), width, kOfferPlateH);
    SetCol(80, 60, 40);
    SetSize(0.75f);
    Text(x, OfferY(), label, 1);
  };
  if (SkipAllowed()) offer(SkipOfferX(), KeyedLabel(kSkipKeyA, "Skip"));
  if (UndoDepth() > 0) offer(UndoOfferX(), KeyedLabel(kUndoKey, "Undo"));
}
