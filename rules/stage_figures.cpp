// Room figures of a stage: region size and span, corridors, alcoves and pillars, and the mirror
// key. Plain flood fills over the padded grid; the region counts holes, since the room is what a
// player sees, even where a hole bars the way.
#include "stage_figures.h"

#include <algorithm>
#include <vector>

namespace Rules {

namespace {

bool OnBoardCell(int cell) { return OnBoard(CellX(cell), CellY(cell)); }

// Floods from `from` over the cells `passable` accepts.
template <typename Passable>
std::vector<uint8_t> FloodFrom(int from, Passable passable) {
  std::vector<uint8_t> seen(kPadCells, 0);
  std::vector<int> stack{from};
  seen[from] = 1;
  while (!stack.empty()) {
    const int cell = stack.back();
    stack.pop_back();
    for (int d = 0; d < 4; ++d) {
      const int next = cell + kDirStep[d];
      if (next < 0 || next >= kPadCells || seen[next] || !passable(next)) continue;
      seen[next] = 1;
      stack.push_back(next);
    }
  }
  return seen;
}

}  // namespace

RoomFigures MeasureRoom(const Stage& stage) {
  RoomFigures f;
  const std::vector<uint8_t> region =
      FloodFrom(stage.Player, [&](int c) { return OnBoardCell(c) && !stage.Wall[c]; });
  // Walls joined to the board's edge; the padding around the board is wall too.
  const std::vector<uint8_t> outer =
      FloodFrom(0, [&](int c) { return !OnBoardCell(c) || stage.Wall[c]; });
  int left = kBoardW, right = -1, top = kBoardH, bottom = -1;
  for (int cell = 0; cell < kPadCells; ++cell) {
    if (!OnBoardCell(cell)) continue;
    if (stage.Wall[cell]) {
      f.Pillars += outer[cell] ? 0 : 1;
      continue;
    }
    if (!region[cell]) continue;
    ++f.Cells;
    f.Holes += stage.Hole[cell];
    left = std::min(left, CellX(cell));
    right = std::max(right, CellX(cell));
    top = std::min(top, CellY(cell));
    bottom = std::max(bottom, CellY(cell));
    int open = 0;
    for (int d = 0; d < 4; ++d) open |= stage.Wall[cell + kDirStep[d]] ? 0 : 1 << d;
    const int sides = __builtin_popcount(open);
    f.Alcoves += sides == 1;
    f.Corridors += open == 0b0101 || open == 0b1010;
  }
  f.Columns = right - left + 1;
  f.Rows = bottom - top + 1;
  f.Fill = f.Cells > 0 ? double(f.Cells) / double(f.Columns * f.Rows) : 0;
  return f;
}

std::string MirrorKey(const Stage& stage) {
  std::string best;
  for (int flip = 0; flip < 4; ++flip) {
    std::string text;
    for (int y = 0; y < kBoardH; ++y) {
      for (int x = 0; x < kBoardW; ++x) {
        const int fx = flip & 1 ? kBoardW - 1 - x : x;
        const int fy = flip & 2 ? kBoardH - 1 - y : y;
        text.push_back(stage.Wall[CellAt(fx, fy)] ? '#' : '.');
      }
    }
    if (best.empty() || text < best) best = text;
  }
  return best;
}

}  // namespace Rules
