// The sample sheet. Each stage is loaded by the game's own GetLev, so its background, tile sheet
// and variant are the ones play shows; the board is drawn as play draws it: rows three quarters of
// a tile apart, floors then occupants, blocks at three-quarter opacity, the player on the start.
#include <lodepng.h>

#include <map>

#include "Lettering.h"
#include "MyGame.h"
#include "pictures.h"

namespace {

constexpr int kTile = 32;
// Rows sit three quarters of a tile apart, so with 32-pixel tiles each row starts 24 pixels below
// the one above and overlaps it by 8.
constexpr int kRowStep = kTile * 3 / 4;
constexpr int kBoardPixelsW = MyGame::kStageBoardW * kTile;
// The last row still needs a whole tile of height below its start: (rows - 1) * 24 + 32.
constexpr int kBoardPixelsH = (MyGame::kStageBoardH - 1) * kRowStep + kTile;
constexpr int kColumns = 3;
constexpr int kLabelH = 30, kGap = 12;
constexpr float kBlockOpacity = 0.75f;
constexpr int kPlayerFrameFacingRight = 6;

bool LoadSheet(const std::string& path, Canvas& sheet) {
  std::vector<unsigned char> png;
  unsigned w = 0, h = 0;
  // lodepng returns RGBA, four bytes a pixel, row by row. A nonzero result is a read or decode
  // failure and leaves `sheet` unchanged.
  if (lodepng::decode(png, w, h, path) != 0) return false;
  sheet = Canvas(int(w), int(h));
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      const unsigned char* p = &png[(y * w + x) * 4];
      sheet.Set(int(x), int(y), Rgb(p[0], p[1], p[2], p[3]));
    }
  }
  return true;
}

Canvas Frame(const Canvas& sheet, int frame) {
  const int perRow = sheet.Width() / kTile;
  // Frames are numbered row by row across the sheet: in a sheet 10 tiles wide, frame 13 is the
  // tile at (96, 32).
  return sheet.Crop(frame % perRow * kTile, frame / perRow * kTile, kTile, kTile);
}

// Halves the picture, each pixel the mean of four.
Canvas Halve(const Canvas& big) {
  // If the width or height is odd, the last column or row is dropped, and the source's alpha is
  // not averaged into the result.
  Canvas small(big.Width() / 2, big.Height() / 2);
  for (int y = 0; y < small.Height(); ++y) {
    for (int x = 0; x < small.Width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        const Colour c = big.Get(2 * x + k % 2, 2 * y + k / 2);
        r += c.r, g += c.g, b += c.b;
      }
      small.Set(x, y, Rgb(r / 4, g / 4, b / 4));
    }
  }
  return small;
}

Canvas DrawBoard(MyGame& game, const Canvas& tiles, const Canvas& player) {
  Canvas board(kBoardPixelsW, kBoardPixelsH);
  board.FillRect(0, 0, kBoardPixelsW, kBoardPixelsH,
                 Rgb(int(game.BackR), int(game.BackG), int(game.BackB)));
  // Each tile variant owns six consecutive frames. Floor and occupant kinds are offsets within
  // them, and 0 means nothing to draw.
  const int row = int(game.TileVariant) * 6;
  for (int y = 0; y < MyGame::kStageBoardH; ++y) {
    for (int x = 0; x < MyGame::kStageBoardW; ++x) {
      const float* cell = game.CellAt(x, y);
      const int kind = int(cell[MyGame::kCellKind]), floor = int(cell[MyGame::kCellFloor]);
      // Within a cell the floor is drawn first so the occupant covers it. Rows are drawn top to
      // bottom, so each lower row overlaps the foot of the row above.
      if (floor > 0) board.Draw(Frame(tiles, row + floor), x * kTile, y * kRowStep);
      if (kind > 0) {
        board.Draw(Frame(tiles, row + kind), x * kTile, y * kRowStep,
                   kind == MyGame::kKindBlock ? kBlockOpacity : 1.0f);
      }
    }
    // The player is drawn after the whole row, over that row's tiles but under the rows drawn
    // later.
    if (y == int(game.PlayerY)) {
      board.Draw(Frame(player, kPlayerFrameFacingRight), int(game.PlayerX) * kTile, y * kRowStep);
    }
  }
  return board;
}

}  // namespace

bool DrawStageSheet(const std::string& dataDir, const std::vector<int>& stages, Canvas& sheet) {
  Canvas player(1, 1);
  if (!LoadSheet(dataDir + "/gfx.png", player)) return false;
  std::map<int, Canvas> tileSheets;
  const Lettering letters(kTextFontPath);
  // Boards are shrunk to half size by Halve, so a cell is half a board plus a label strip above
  // it.
  const int cellW = kBoardPixelsW / 2, cellH = kBoardPixelsH / 2 + kLabelH;
  // The row count rounds up: 12 stages in 3 columns take (12 + 2) / 3 = 4 rows, and 13 would take
  // 5.
  const int rows = (int(stages.size()) + kColumns - 1) / kColumns;
  sheet = Canvas(kColumns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap);
  sheet.FillRect(0, 0, sheet.Width(), sheet.Height(), Rgb(24, 24, 32));
  // GetLev loads each stage into the shared game object. That object then supplies the background,
  // tile sheet, variant, cells, player position and push budget used below. The game number is set
  // before the first load.
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  for (size_t i = 0; i < stages.size(); ++i) {
    const int s = stages[i];
    game.GetLev(s, 0);
    const int sheetNumber = int(game.TileSheet) - MyGame::kImgTileSheetBase;
    // Each tile sheet is loaded once and kept for later stages that use it. A sheet that fails to
    // load stops the whole drawing with false.
    if (tileSheets.count(sheetNumber) == 0) {
      Canvas tiles(1, 1);
      const std::string name = "/gfx" + std::to_string(sheetNumber) + "-32.png";
      if (!LoadSheet(dataDir + name, tiles)) return false;
      tileSheets.emplace(sheetNumber, tiles);
    }
    // Stages fill the grid row by row: the fifth stage, i = 4, goes in column 1 of row 1.
    const int x = kGap + int(i) % kColumns * (cellW + kGap);
    const int y = kGap + int(i) / kColumns * (cellH + kGap);
    sheet.Draw(Halve(DrawBoard(game, tileSheets.at(sheetNumber), player)), x, y + kLabelH);
    if (!letters.Ok()) continue;
    int baseline = 0;
    const std::string label = "Stage " + std::to_string(s) + "   level " +
                              std::to_string(s / MyGame::kStagesPerLevel + 1) + "   allowance " +
                              std::to_string(game.PushBudget);
    sheet.Draw(letters.Line(label, 12, Rgb(230, 220, 200), baseline), x, y + 6);
  }
  return true;
}
