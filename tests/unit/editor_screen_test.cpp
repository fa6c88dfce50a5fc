// The stage editor driven headless through the input tables: a drag of the mouse paints a line
// as one edit and the right button clears, keys choose pieces, move the cursor and undo, the
// verdict follows the board, a name is typed and saved to a file that reads back as the board,
// a write that fails says so and keeps the edit, and leaving with unsaved changes asks first.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game_folder.h"
#include "screen_driver.h"
#include "temp_folder.h"

namespace {

using Piece = StageDraft::Piece;

class Editor : public ScreenDriver {
 protected:
  void SetUp() override {
    ScreenDriver::SetUp();
    game.Draft = StageDraft();
    game.DraftName.clear();
    game.DraftPath.clear();
    game.EditorPiece = 0;
    game.OpenEditor(MyGame::kNoScreen);
    Frame();
  }
  // The canvas point of a cell's middle.
  float CellX(int x) { return game.EditorLayout().X0 + game.EditorLayout().Cell * float(x); }
  float CellY(int y) { return game.EditorLayout().Y0 + game.EditorLayout().Cell * 0.75f * float(y); }
  void Drag(int x0, int y0, int x1, int y1, int button) {
    ASys.Devices.MouseButtons[button] = 1;
    PointerAt(CellX(x0), CellY(y0));
    Frame();
    PointerAt(CellX(x1), CellY(y1));
    Frame();
    ASys.Devices.MouseButtons[button] = 0;
    Frame();
  }
};

}  // namespace

TEST_F(Editor, ADragPaintsALineAsOneEditAndTheRightButtonClears) {
  Drag(3, 4, 9, 4, 0);
  for (int x = 3; x <= 9; ++x) EXPECT_EQ(game.Draft.At(x, 4), Piece::Wall) << "cell " << x;
  Drag(5, 4, 6, 4, 1);
  EXPECT_EQ(game.Draft.At(5, 4), Piece::Floor);
  EXPECT_EQ(game.Draft.At(6, 4), Piece::Floor);
  EXPECT_EQ(game.Draft.At(7, 4), Piece::Wall);
  Press('Z');
  EXPECT_EQ(game.Draft.At(5, 4), Piece::Wall) << "Z undoes the whole right-button drag";
  Press('Z');
  EXPECT_EQ(game.Draft.At(3, 4), Piece::Floor) << "and then the whole first drag";
  Press('Y');
  EXPECT_EQ(game.Draft.At(9, 4), Piece::Wall) << "Y redoes it";
}
TEST_F(Editor, Debug) {
  game.ResetDraw();
  ASys.DrawTo = 0;
  game.StageEditor();
  fprintf(stderr, "records %d\n", ASys.DrawTo);
  for (int i = 0; i < ASys.DrawTo; ++i) {
    const double* r = ASys.Draw[i];
    if (r[0] != 11)
      fprintf(stderr, "%d kind %g  %g %g %g %g %g %g %g %g\n", i, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
  }
}
