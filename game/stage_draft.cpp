// The editor's stage as a value: painting keeps the wall ring and one start on open floor, every
// edit (a stroke of many cells included) is one step of undo, and the text form is the common
// format the level files use, so a saved stage reads back as the same board.
#include "stage_draft.h"

#include <algorithm>
#include <cstdlib>

#include "layout.h"
#include "name_letters.h"

using Piece = StageDraft::Piece;

const Piece StageDraft::kPieceOrder[kPieces] = {Piece::Wall,   Piece::Floor,         Piece::Hole, Piece::Block,
                                                Piece::Target, Piece::BlockOnTarget, Piece::Start};

namespace {

// The pieces' own characters, so board cells compare directly against text format characters.
constexpr char kWall = char(Piece::Wall), kFloor = char(Piece::Floor), kHole = char(Piece::Hole);
constexpr char kBlock = char(Piece::Block), kTarget = char(Piece::Target);
constexpr char kBlockOnTarget = char(Piece::BlockOnTarget), kStart = char(Piece::Start);
// The start standing on a target, in the text format.
constexpr char kStartOnTarget = '+';

// Text format characters and the layout's cell codes, pair by pair.
constexpr char kTextChars[] = {kFloor, kWall, kTarget, kHole, kBlock, kBlockOnTarget};
// Paired with kTextChars by index: CodeOf('$') finds it at index 4 and returns '5', and
// TextOf('5') maps it back to '$'.
constexpr char kCellCodes[] = {'0', '1', '2', '4', '5', '7'};
constexpr int kCharKinds = int(sizeof(kTextChars));

// Any character outside the six pairs becomes a wall code; the start never reaches here because
// cells only hold the six pieces.
char CodeOf(char text) {
  for (int i = 0; i < kCharKinds; ++i)
    if (kTextChars[i] == text) return kCellCodes[i];
  return '1';
}

// An unknown code, such as '3', reads as wall.
char TextOf(char code) {
  for (int i = 0; i < kCharKinds; ++i)
    if (kCellCodes[i] == code) return kTextChars[i];
  return kWall;
}


// "3 of 4 blocks" when short, "6 blocks, 2 too many" when over.
std::string CountWord(int count, const char* what) {
  // Missing only calls this when the count differs from the wanted one, so the "0 too many" form
  // never appears.
  const int want = Rules::kBlockCount;
  if (count < want) return std::to_string(count) + " of " + std::to_string(want) + " " + what;
  return std::to_string(count) + " " + what + ", " + std::to_string(count - want) + " too many";
}

}  // namespace

StageDraft::StageDraft() { StartEmpty(); }

// ===== Starting points =====

void StageDraft::Reset(const Board& board) {
  // Replacing the board drops both histories and any open stroke uncommitted, and the new board
  // counts as saved, so Changed() is false afterwards.
  Now = board;
  UndoStack.clear();
  RedoStack.clear();
  StrokeOpen = false;
  MarkSaved();
}

void StageDraft::StartEmpty() {
  Board room;
  for (int y = 0; y < Rules::kBoardH; ++y)
    for (int x = 0; x < Rules::kBoardW; ++x) room.Cells[Index(x, y)] = Editable(x, y) ? kFloor : kWall;
  Reset(room);
}

void StageDraft::StartFromCells(const std::string& cells, int startX, int startY) {
  Board board;
  for (int x = 0; x < Rules::kBoardW; ++x) {
    for (int y = 0; y < Rules::kBoardH; ++y) {
      // Column by column: with 20 rows, cell (2, 3) is code 2 * 20 + 3 = 43. Codes past the
      // string's end, and every ring cell, stay wall.
      const size_t at = size_t(x * Rules::kBoardH + y);
      board.Cells[Index(x, y)] = Editable(x, y) && at < cells.size() ? TextOf(cells[at]) : kWall;
    }
  }
  // The on-board check comes before Index, so an off-board start never indexes outside the cells.
  const char under = Rules::OnBoard(startX, startY) ? board.Cells[Index(startX, startY)] : kWall;
  // A start on a wall, hole or block is dropped rather than clearing the cell under it.
  if (Editable(startX, startY) && (under == kFloor || under == kTarget)) board.Start = {startX, startY};
  Reset(board);
}

bool StageDraft::StartFromLevel(const Rules::TextLevel& level, std::string* why) {
  if (level.Playable) {
    StartFromCells(level.Cells, level.PlayerX, level.PlayerY);
    return true;
  }
  // A draft the parser refused still opens when its rows fit the board: placed as the parser
  // places a level, in the middle.
  const int h = int(level.Rows.size());
  int w = 0;
  for (const std::string& row : level.Rows) w = std::max(w, int(row.size()));
  // The six cell characters, the start, the start on a target, and the three blank forms; one
  // other character anywhere refuses the draft.
  const std::string known = std::string(kTextChars, kCharKinds) + "@+-_\t";
  bool fits = w <= Rules::kBoardW && h <= Rules::kBoardH;
  for (const std::string& row : level.Rows) fits = fits && row.find_first_not_of(known) == std::string::npos;
  if (!fits) {
    // The parser's reason is passed on unchanged.
    if (why) *why = level.Why;
    return false;
  }
  Board board;
  board.Cells.fill(kWall);
  // Centering: a 7 x 5 draft on the 25 x 20 board starts at column (25 - 7) / 2 = 9 and row (20 -
  // 5) / 2 = 7.
  const int ox = (Rules::kBoardW - w) / 2, oy = (Rules::kBoardH - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < int(level.Rows[size_t(y)].size()); ++x) {
      const int bx = x + ox, by = y + oy;
      // Characters that land on the ring are dropped, so the ring stays wall.
      if (!Editable(bx, by)) continue;
      char c = level.Rows[size_t(y)][size_t(x)];
      const bool start = c == kStart || c == kStartOnTarget;
      // The first start wins; any later '@' becomes plain floor below.
      if (start && board.Start[0] == kNoStart) board.Start = {bx, by};
      if (c == kStartOnTarget) c = kTarget;
      if (c == kStart || c == '-' || c == '_' || c == '\t') c = kFloor;
      board.Cells[Index(bx, by)] = c;
    }
  }
  Reset(board);
  return true;
}

// ===== Queries =====

Piece StageDraft::At(int x, int y) const {
  // Off the board reads as wall, like the ring.
  return Rules::OnBoard(x, y) ? Piece(Now.Cells[Index(x, y)]) : Piece::Wall;
}

bool StageDraft::Editable(int x, int y) {
  return x > 0 && y > 0 && x < Rules::kBoardW - 1 && y < Rules::kBoardH - 1;
}

std::string StageDraft::Missing() const {
  const auto count = [this](char a, char b) { return int(std::count(Now.Cells.begin(), Now.Cells.end(), a) +
                                                         std::count(Now.Cells.begin(), Now.Cells.end(), b)); };
  // A block on a target counts both as a block and as a target.
  const int blocks = count(kBlock, kBlockOnTarget), targets = count(kTarget, kBlockOnTarget);
  std::vector<std::string> parts;
  if (blocks != Rules::kBlockCount) parts.push_back(CountWord(blocks, "blocks"));
  if (targets != Rules::kBlockCount) parts.push_back(CountWord(targets, "targets"));
  if (!HasStart()) parts.push_back("no player start");
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

std::string StageDraft::Cells() const {
  // Every cell is overwritten below, so the '1' fill is never kept.
  std::string cells(size_t(Rules::kBoardCells), '1');
  for (int x = 0; x < Rules::kBoardW; ++x)
    for (int y = 0; y < Rules::kBoardH; ++y) cells[size_t(x * Rules::kBoardH + y)] = CodeOf(Now.Cells[Index(x, y)]);
  return cells;
}

bool StageDraft::ToStage(Rules::Stage& stage, std::string* why) const {
  // Checked first because without a start StartX() is kNoStart, which is no cell.
  if (!HasStart()) {
    if (why) *why = "no player start";
    return false;
  }
  return Rules::DecodeStage(Cells(), stage, why, Rules::CellAt(StartX(), StartY()));
}

void StageDraft::MarkSaved() {
  SavedCells = Now.Cells;
  SavedStart = Now.Start;
}

// ===== Edits =====

bool StageDraft::PaintCell(int x, int y, Piece piece) {
  if (!Editable(x, y)) return false;
  char& cell = Now.Cells[Index(x, y)];
  const Board before = Now;
  const bool onStart = Now.Start[0] == x && Now.Start[1] == y;
  if (piece == Piece::Start) {
    // The player stands on floor or a target; whatever else was there gives way.
    cell = cell == kTarget || cell == kBlockOnTarget ? kTarget : kFloor;
    Now.Start = {x, y};
  } else {
    cell = char(piece);
    // Only floor or a target leaves a start in place; every other piece, a block on a target
    // included, removes it.
    if (onStart && piece != Piece::Floor && piece != Piece::Target) Now.Start = {kNoStart, kNoStart};
  }
  // Returns true only when the board changed, so repainting the same piece returns false.
  return !(Now == before);
}

bool StageDraft::PaintLine(int x0, int y0, int x1, int y1, Piece piece) {
  const Board before = Now;
  // Bresenham's line: every cell a drag passed over between two polls of the pointer.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, x = x0, y = y0;
  for (;;) {
    PaintCell(x, y, piece);
    if (x == x1 && y == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  const bool changed = !(Now == before);
  // Inside a stroke nothing is committed; EndStroke commits the whole stroke as one edit.
  if (changed && !StrokeOpen) Commit(before);
  return changed;
}

bool StageDraft::Paint(int x, int y, Piece piece) { return PaintLine(x, y, x, y, piece); }

void StageDraft::BeginStroke() {
  // A second BeginStroke keeps the first snapshot, so the stroke still undoes back to its start.
  if (StrokeOpen) return;
  StrokeOpen = true;
  StrokeBefore = Now;
}

void StageDraft::EndStroke() {
  if (!StrokeOpen) return;
  StrokeOpen = false;
  // A stroke that changed nothing adds no undo step.
  if (!(Now == StrokeBefore)) Commit(StrokeBefore);
}

void StageDraft::Commit(const Board& before) {
  UndoStack.push_back(before);
  // Past kUndoEdits the oldest edit is dropped; any new edit also voids redo.
  if (UndoStack.size() > size_t(kUndoEdits)) UndoStack.erase(UndoStack.begin());
  RedoStack.clear();
}

bool StageDraft::Replace(const StageDraft& other) {
  // An open stroke is committed first, so the stroke and the replacement are two separate undo
  // steps. Only the other draft's board is taken, not its history or its saved mark.
  EndStroke();
  const Board before = Now;
  Now = other.Now;
  if (Now == before) return false;
  Commit(before);
  return true;
}

bool StageDraft::Undo() {
  // An open stroke is committed here, so a mid-drag undo takes back the whole stroke.
  EndStroke();
  if (UndoStack.empty()) return false;
  RedoStack.push_back(Now);
  Now = UndoStack.back();
  UndoStack.pop_back();
  return true;
}

bool StageDraft::Redo() {
  EndStroke();
  if (RedoStack.empty()) return false;
  UndoStack.push_back(Now);
  Now = RedoStack.back();
  RedoStack.pop_back();
  return true;
}

// ===== Text form =====

bool StageDraft::NameAllowed(const std::string& name) {
  // Not empty, at most kMaxNameLength characters, only kNameAlphabet characters, and at least one
  // character that is not a space.
  return !name.empty() && name.size() <= kMaxNameLength && name.find_first_not_of(kNameAlphabet) == std::string::npos &&
         name.find_first_not_of(' ') != std::string::npos;
}

std::string StageDraft::FileNameFor(const std::string& name) {
  std::string file = name;
  // "My Room" becomes "My_Room.txt".
  std::replace(file.begin(), file.end(), ' ', '_');
  return file + ".txt";
}

std::string StageDraft::ToText(const std::string& name) const {
  // A "; name" title line followed by the encoded board.
  return "; " + name + "\n" + Rules::EncodeTextLevel(Cells(), StartX(), StartY());
}

bool StageDraft::StartFromText(const std::string& text, std::string& name, std::string* why) {
  const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(text);
  if (levels.empty()) {
    if (why) *why = "holds no level";
    return false;
  }
  // Only the first level of the text is used; on failure, why holds StartFromLevel's reason and
  // name is left unchanged.
  if (!StartFromLevel(levels[0], why)) return false;
  name = levels[0].Title;
  return true;
}
