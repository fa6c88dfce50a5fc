// Drawing the stage editor: the board in play's own 3/4 view with the cursor over it, the
// palette of pieces with their keys, the name and the verdict above, and the keys below. While
// the hint key is held the board shows the best solution push by push. Nothing here edits.
#include <cmath>

#include "MyGame.h"
#include "verdict_colours.h"

using Piece = StageDraft::Piece;

namespace {

// While the hint key is held, a push of the best solution every this many frames.
constexpr float kFramesPerShownPush = 20;
constexpr int kPlayerSheet = 1;
constexpr int kStandingFrame = 6;  // the player at rest, facing right
constexpr int kTileFramesPerRow = 6;
constexpr float kTilePixels = 32;

constexpr float kTitleY = 18, kVerdictY = 44, kNoteY = 68;
// The key lines and the palette's names at the smallest size whose thin letters still read.
constexpr float kHeadingTextSize = 0.8f, kLineSize = 0.7f, kHelpSize = MyGame::kSmallestTextSize;
constexpr float kPaletteTextSize = MyGame::kSmallestTextSize;
constexpr float kPaletteTop = 110;
constexpr float kPromptW = 520, kPromptH = 120;
// Short key lines, so that each fits the narrowest (portrait) canvas.
constexpr const char* kKeyLines[MyGame::kEditorKeyLines] = {
    "Left click paints   Right click clears", "Arrows move   Space paints   Del clears",
    "Z Undo   Y Redo   P Try it   Hold H: best solution",
    "S Save   C Copy a stage   N New room   Esc Back"};

using VerdictColour::Colour;
constexpr Colour kTitleColour = {255, 230, 160};
constexpr Colour kTextColour = {230, 230, 240};
constexpr Colour kGoodNote = VerdictColour::kProven;
constexpr Colour kBadNote = VerdictColour::kUnsolvable;
constexpr Colour kCursorColour = {255, 230, 60};
constexpr float kCursorLine = 2;

const char* const kPieceNames[StageDraft::kPieces] = {"Wall", "Floor", "Hole", "Block", "Target", "On target", "Start"};

}  // namespace

void MyGame::EditorPaletteSpot(const BoardLayout& layout, int piece, float& x, float& y) const {
  x = layout.X0 + layout.Cell * (Rules::kBoardW - 0.5f) + kPaletteW / 2;
  y = kPaletteTop + kPaletteRowH * float(piece);
}

void MyGame::DrawEditor(const BoardLayout& layout) {
  // While the hint key is held, the position the best solution has reached; else the draft.
  int playerCell = Draft.HasStart() ? Rules::CellAt(Draft.StartX(), Draft.StartY()) : -1;
  if (EditorShowFrames > 0) {
    const Rules::Stage shown = EditorShownStage(int(EditorShowFrames / kFramesPerShownPush));
    PutStage(shown);
    playerCell = shown.Player;
  } else {
    PutDraft();
  }
  // The player stands on the start, or is left out (a row above the board) without one.
  PlayerX = playerCell >= 0 ? float(Rules::CellX(playerCell)) : 0;
  PlayerY = playerCell >= 0 ? float(Rules::CellY(playerCell)) : -1;
  PlayerScreenX = layout.X0 + PlayerX * layout.Cell;
  PlayerScreenY = layout.Y0 + PlayerY * layout.Cell * 0.75f;
  PlayerFrame = kStandingFrame;
  DrawBoard(layout);
  DrawBeams(layout);

  ResetDraw();
  DrawEditorCursor(layout);
  DrawEditorPalette(layout);

  SetSize(kHeadingTextSize);
  SetCol(kTitleColour.R, kTitleColour.G, kTitleColour.B, 1);
  Text(kEditorMargin, kTitleY, "Make a Stage - " + (DraftName.empty() ? string("not named yet") : DraftName), 0);
  float verdictColour[3] = {};
  const string verdict = EditorVerdict(verdictColour);
  SetSize(kLineSize);
  SetCol(verdictColour[0], verdictColour[1], verdictColour[2], 1);
  Text(kEditorMargin, kVerdictY, verdict, 0);
  SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
  Text(ScreenW - kEditorMargin, kVerdictY, EditorIdeas(), 2);
  if (!EditorNote.empty()) {
    const Colour note = EditorNoteBad ? kBadNote : kGoodNote;
    SetCol(note.R, note.G, note.B, 1);
    Text(kEditorMargin, kNoteY, EditorNote, 0);
  }
  SetSize(kHelpSize);
  SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
  for (int line = 0; line < kEditorKeyLines; ++line) {
    Text(ScreenW / 2, ScreenH - kEditorBottom + kEditorKeyPitch * (float(line) + 0.5f), kKeyLines[line], 1);
  }

  string prompt, keys, moreKeys;
  if (EditorAt == EditorMode::Naming) {
    prompt = "Name: " + EditorEntry + "_";
    keys = "Letters and digits   Up/Down turn the last letter";
    moreKeys = "Enter saves   Esc cancels";
  } else if (EditorAt == EditorMode::Copying) {
    prompt = "Copy built-in stage number: " + EditorEntry + "_";
    keys = fstr("0 to %i   Enter copies   Esc cancels", kStageCount - 1);
  } else if (EditorAt == EditorMode::Leaving) {
    prompt = "Leave without saving?";
    keys = "Y leaves   N stays";
  }
  if (prompt.empty()) return;
  SetSize(1);
  SetCol(16, 16, 24, 0.9f);
  Rect(ScreenW / 2, ScreenH / 2, kPromptW, kPromptH);
  SetSize(kHeadingTextSize);
  SetCol(kTitleColour.R, kTitleColour.G, kTitleColour.B, 1);
  Text(ScreenW / 2, ScreenH / 2 - kPromptH / 5, prompt, 1);
  SetSize(kHelpSize);
  SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
  Text(ScreenW / 2, ScreenH / 2 + kPromptH / 8, keys, 1);
  Text(ScreenW / 2, ScreenH / 2 + kPromptH / 8 + kEditorKeyPitch, moreKeys, 1);
}

// The board store filled from the draft as it stands, which need not be a stage yet.
void MyGame::PutDraft() {
  for (int x = 0; x < Rules::kBoardW; ++x) {
    for (int y = 0; y < Rules::kBoardH; ++y) {
      float* cell = CellAt(x, y);
      const Piece piece = Draft.At(x, y);
      for (int f = 0; f < kCellFloats; ++f) cell[f] = 0;
      if (piece == Piece::Wall) cell[kCellKind] = kKindWall;
      if (piece == Piece::Block || piece == Piece::BlockOnTarget) cell[kCellKind] = kKindBlock;
      if (piece == Piece::Target || piece == Piece::BlockOnTarget) cell[kCellFloor] = kFloorTarget;
      if (piece == Piece::Hole) cell[kCellFloor] = kFloorHole;
    }
  }
}

// A yellow frame round the cell the keys paint.
void MyGame::DrawEditorCursor(const BoardLayout& layout) {
  const float x = layout.X0 + layout.Cell * float(EditorCursorX);
  const float y = layout.Y0 + layout.Cell * 0.75f * float(EditorCursorY);
  const float w = layout.Cell, h = layout.Cell * 0.75f;
  SetSize(1);
  SetCol(kCursorColour.R, kCursorColour.G, kCursorColour.B, 1);
  Rect(x, y - h / 2, w, kCursorLine);
  Rect(x, y + h / 2, w, kCursorLine);
  Rect(x - w / 2, y, kCursorLine, h);
  Rect(x + w / 2, y, kCursorLine, h);
}

// Each piece as the board draws it, with the digit that chooses it; the chosen one on a light bar.
void MyGame::DrawEditorPalette(const BoardLayout& layout) {
  const int sheet = int(TileSheet);
  const int rowFrame = kTileFramesPerRow * int(TileVariant);
  const float icon = kPaletteRowH * 0.8f;
  for (int i = 0; i < StageDraft::kPieces; ++i) {
    float x = 0, y = 0;
    EditorPaletteSpot(layout, i, x, y);
    SetSize(1);
    SetCol(255, 255, 255, i == EditorPiece ? 0.3f : 0.08f);
    Rect(x, y, kPaletteW - 4, kPaletteRowH - 2);
    const float ix = x - kPaletteW / 2 + icon / 2 + 4;
    SetCol(BackR, BackG, BackB, 1);
    Rect(ix, y, icon, icon);
    SetCol(255, 255, 255, 1);
    SetSize(icon / kTilePixels);
    const Piece piece = StageDraft::kPieceOrder[i];
    if (piece == Piece::Target || piece == Piece::BlockOnTarget) DrawImg(sheet, ix, y, rowFrame + kFloorTarget);
    if (piece == Piece::Hole) DrawImg(sheet, ix, y, rowFrame + kFloorHole);
    if (piece == Piece::Wall) DrawImg(sheet, ix, y, rowFrame + kKindWall);
    if (piece == Piece::Block || piece == Piece::BlockOnTarget) DrawImg(sheet, ix, y, rowFrame + kKindBlock);
    if (piece == Piece::Start) DrawImg(kPlayerSheet, ix, y, kStandingFrame);
    SetSize(kPaletteTextSize);
    SetCol(kTextColour.R, kTextColour.G, kTextColour.B, 1);
    Text(ix + icon / 2 + 6, y, fstr("%i %s", i + 1, kPieceNames[i]), 0);
  }
}
