// The layout code: expanding run letters, the strict decoder and the encoder.
#include "layout.h"

namespace Rules {

namespace {

// Turns stage layouts into stages and back. ExpandLayout replaces each run letter with that many
// wall or floor characters. DecodeStage reads the expanded cells column by column into a freshly
// cleared stage and keeps only the first broken rule as its reason. EncodeLayout writes each
// cell's digit in the same order, then folds repeated wall or floor digits into the longest runs
// the letters allow.
constexpr char kWallChar = '1';
constexpr char kFloorChar = '0';
constexpr size_t kLongestWallRun = 26, kLongestFloorRun = 16;

// Accepts only the six kind-plus-floor sums the layout code defines; any other digit or character
// is refused.
bool KnownCell(int v) {
  return v == kKindEmpty + kFloorPlain || v == kKindWall || v == kFloorTarget || v == kFloorHole ||
         v == kKindBlock + kFloorPlain || v == kKindBlock + kFloorTarget;
}

}  // namespace

std::string ExpandLayout(const std::string& layout) {
  std::string cells;
  cells.reserve(kBoardCells);
  for (const char c : layout) {
    if (c >= 'B' && c <= 'Z') {
      // A run letter's count is its distance from 'A' plus one: 'D' gives 4 walls. A bare 'A' or
      // 'a' is not a run letter, so it passes through and the decoder rejects it.
      cells.append(static_cast<size_t>(c - 'A' + 1), kWallChar);
    } else if (c >= 'b' && c <= 'p') {
      cells.append(static_cast<size_t>(c - 'a' + 1), kFloorChar);
    } else {
      cells.push_back(c);
    }
  }
  return cells;
}

bool DecodeStage(const std::string& layout, Stage& stage, std::string* why, int start) {
  const std::string cells = ExpandLayout(layout);
  stage = Stage{};
  stage.Wall.fill(1);
  std::string problem;
  if (cells.size() != static_cast<size_t>(kBoardCells)) {
    problem = "layout expands to " + std::to_string(cells.size()) + " cells, not 500";
  }
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      const size_t at = static_cast<size_t>(x * kBoardH + y);
      // Cells past the end of a short layout read as wall.
      const int v = at < cells.size() ? cells[at] - '0' : kKindWall;
      const int cell = CellAt(x, y);
      const bool ring = x == 0 || y == 0 || x == kBoardW - 1 || y == kBoardH - 1;
      if (!KnownCell(v) && problem.empty()) problem = "unknown cell character at column " +
                                                     std::to_string(x) + ", row " + std::to_string(y);
      if (ring && v != kKindWall && problem.empty()) problem = "wall ring broken";
      // A character below '0' also decodes as wall, though KnownCell has already flagged it.
      stage.Wall[cell] = v == kKindWall || v < 0;
      // Taking away the block kind leaves the floor under a block, so a block on a target still
      // marks the target.
      const int floor = v > kKindBlock ? v - kKindBlock : v;
      stage.Target[cell] = floor == kFloorTarget;
      stage.Hole[cell] = floor == kFloorHole;
      if (v >= kKindBlock) stage.Blocks.push_back(cell);
      if (stage.Target[cell]) stage.Targets.push_back(cell);
    }
  }
  if (problem.empty() && stage.Blocks.size() != kBlockCount) problem = "not four blocks";
  if (problem.empty() && stage.Targets.size() != kBlockCount) problem = "not four targets";
  // The range and board checks come before any indexing by start. An off-board start is reported,
  // and the player is placed at the centre instead.
  const bool onBoard = start >= 0 && start < kPadCells && OnBoard(CellX(start), CellY(start));
  const bool startBlocked = !onBoard || stage.Wall[start] || stage.Hole[start] || HasBlock(stage, start);
  if (problem.empty() && startBlocked) problem = "start is not floor or target";
  stage.Player = onBoard ? start : CellAt(kStartX, kStartY);
  if (why) *why = problem;
  return problem.empty();
}

std::string EncodeLayout(const Stage& stage) {
  std::string cells;
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      const int c = CellAt(x, y);
      int v = stage.Wall[c] ? kKindWall : stage.Target[c] ? kFloorTarget : stage.Hole[c] ? kFloorHole : 0;
      if (HasBlock(stage, c)) v += kKindBlock;
      cells.push_back(static_cast<char>('0' + v));
    }
  }
  std::string layout;
  for (size_t i = 0; i < cells.size();) {
    const char c = cells[i];
    // Only walls and floors form runs; every other digit is written one character at a time.
    const size_t longest = c == kWallChar ? kLongestWallRun : c == kFloorChar ? kLongestFloorRun : 1;
    size_t run = 1;
    while (i + run < cells.size() && cells[i + run] == c && run < longest) ++run;
    // A run of 5 floors becomes 'a'+4 = 'e'. A run of 30 walls is written as 'Z' (26) and then 'D'
    // (4).
    layout.push_back(run == 1 ? c : static_cast<char>((c == kWallChar ? 'A' : 'a') + run - 1));
    i += run;
  }
  return layout;
}

}  // namespace Rules
