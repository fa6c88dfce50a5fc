// The stage being drawn in the editor, as a plain value with no engine: the 25 x 20 board in the
// common text format's characters, the player's start, the edits and their undo and redo, what
// the stage still lacks, and its text form with a name. The editor screen, its prover and the
// tests share it; nothing here draws or touches a file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stage.h"
#include "text_levels.h"

class StageDraft {
 public:
  // The pieces a cell can hold, as the common text format writes them; the start is kept apart
  // from the cells, on floor or a target.
  enum class Piece : char {
    Wall = '#',
    Floor = ' ',
    Hole = '^',
    Block = '$',
    Target = '.',
    BlockOnTarget = '*',
    Start = '@',
  };
  static constexpr int kPieces = 7;
  static const Piece kPieceOrder[kPieces];
  // Edits kept for undo; the oldest fall away beyond this.
  static constexpr int kUndoEdits = 1000;
  // A name: 1 to 24 of the name entry's letters (letters, digits, space and '-'), not all spaces.
  static constexpr size_t kMaxNameLength = 24;
  static constexpr int kNoStart = -1;

  // A walled 25 x 20 board with an empty room of floor inside its ring and no start.
  StageDraft();

  // ===== Starting points (each clears the undo history) =====
  void StartEmpty();
  // Cells as a layout expands them: 500 cell codes column by column ('0' floor, '1' wall,
  // '2' target, '4' hole, '5' block, '7' block on target).
  void StartFromCells(const std::string& cells, int startX, int startY);
  // A level of a file, playable or a draft the parser refused.
  bool StartFromLevel(const Rules::TextLevel& level, std::string* why);

  // ===== Queries =====
  Piece At(int x, int y) const;
  int StartX() const { return Now.Start[0]; }
  int StartY() const { return Now.Start[1]; }
  bool HasStart() const { return Now.Start[0] != kNoStart; }
  // The outer ring stays wall: every stage of the game keeps it.
  static bool Editable(int x, int y);
  // What the stage lacks before it can be proven ("3 of 4 blocks", "no player start"), joined
  // by ", "; empty when it has four blocks, four targets and a start.
  std::string Missing() const;
  // The cell codes, column by column, as a layout expands them.
  std::string Cells() const;
  // The stage through the rules' one decoder, with the player on the start; false, with the
  // reason, while a part is missing.
  bool ToStage(Rules::Stage& stage, std::string* why) const;
  bool CanUndo() const { return !UndoStack.empty(); }
  bool CanRedo() const { return !RedoStack.empty(); }
  // Edits since the draft was last marked saved.
  bool Changed() const { return Now.Cells != SavedCells || Now.Start != SavedStart; }
  void MarkSaved();

  // ===== Edits =====
  // Paints one cell, as one edit unless a stroke is open. A piece on a ring cell or off the
  // board changes nothing; the start moves to a painted cell (which keeps a target, loses
  // anything else); a wall, hole or block over the start removes it. True when the board changed.
  bool Paint(int x, int y, Piece piece);
  // Paints every cell of the straight line between two cells (both ends included).
  bool PaintLine(int x0, int y0, int x1, int y1, Piece piece);
  // Paints made between these two are one edit, undone at once (a drag of the mouse).
  void BeginStroke();
  void EndStroke();
  // Takes another draft's board as one edit: a new room or a copied stage can be undone.
  bool Replace(const StageDraft& other);
  bool Undo();
  bool Redo();

  // ===== Text form =====
  static bool NameAllowed(const std::string& name);
  // The file name a name saves under: spaces become '_', then ".txt".
  static std::string FileNameFor(const std::string& name);
  // One level in the common text format: a "; name" line and the whole board, 20 rows.
  std::string ToText(const std::string& name) const;
  // Reads the first level of a text; false, with the reason, when there is none that fits.
  bool StartFromText(const std::string& text, std::string& name, std::string* why);

 private:
  struct Board {
    std::array<char, Rules::kBoardCells> Cells{};  // row by row, text format characters
    std::array<int, 2> Start{kNoStart, kNoStart};
    bool operator==(const Board& o) const { return Cells == o.Cells && Start == o.Start; }
  };
  static size_t Index(int x, int y) { return size_t(y * Rules::kBoardW + x); }
  void Reset(const Board& board);
  void Commit(const Board& before);
  bool PaintCell(int x, int y, Piece piece);

  Board Now;
  std::vector<Board> UndoStack;
  std::vector<Board> RedoStack;
  bool StrokeOpen = false;
  Board StrokeBefore;
  std::array<char, Rules::kBoardCells> SavedCells{};
  std::array<int, 2> SavedStart{kNoStart, kNoStart};
};
