// Room carving. A box that holds the start cell is chosen first; chambers touch its four sides so
// the room spans it, and each chamber is joined to an earlier one by an L-shaped corridor, so the
// room is one piece. Pillars stand only where all eight neighbours are floor, which keeps the
// room joined; alcoves are one-cell notches in the outline.
#include "rooms.h"

#include <algorithm>
#include <vector>

#include "stage_figures.h"

namespace {

using namespace Rules;

constexpr int kMinColumns = 14, kMinRows = 10;
constexpr double kMostFill = 0.72;
// Inside the wall ring: columns 1..23, rows 1..18.
constexpr int kInnerLeft = 1, kInnerRight = kBoardW - 2, kInnerTop = 1, kInnerBottom = kBoardH - 2;

struct Box {
  int X = 0, Y = 0, W = 0, H = 0;
};

void Carve(Stage& room, const Box& b) {
  for (int x = std::max(kInnerLeft, b.X); x <= std::min(kInnerRight, b.X + b.W - 1); ++x) {
    for (int y = std::max(kInnerTop, b.Y); y <= std::min(kInnerBottom, b.Y + b.H - 1); ++y) {
      room.Wall[CellAt(x, y)] = 0;
    }
  }
}

void CarveCorridor(Stage& room, int ax, int ay, int bx, int by, bool acrossFirst) {
  const int cornerX = acrossFirst ? bx : ax, cornerY = acrossFirst ? ay : by;
  Carve(room, {std::min(ax, cornerX), std::min(ay, cornerY), std::abs(ax - cornerX) + 1,
               std::abs(ay - cornerY) + 1});
  Carve(room, {std::min(bx, cornerX), std::min(by, cornerY), std::abs(bx - cornerX) + 1,
               std::abs(by - cornerY) + 1});
}

// A chamber inside `box`; side 0..3 pins it to the box's top, right, bottom or left edge.
Box Chamber(Random& rng, const Box& box, int side) {
  Box c;
  c.W = rng.Range(2, 5);
  c.H = rng.Range(2, 4);
  c.X = rng.Range(box.X, box.X + box.W - c.W);
  c.Y = rng.Range(box.Y, box.Y + box.H - c.H);
  if (side == 0) c.Y = box.Y;
  if (side == 1) c.X = box.X + box.W - c.W;
  if (side == 2) c.Y = box.Y + box.H - c.H;
  if (side == 3) c.X = box.X;
  return c;
}

int FloorCount(const Stage& room) {
  int n = 0;
  for (int cell = 0; cell < kPadCells; ++cell) n += room.Wall[cell] ? 0 : 1;
  return n;
}

bool AllAroundFloor(const Stage& room, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (room.Wall[CellAt(x + dx, y + dy)]) return false;
    }
  }
  return true;
}

int OpenSides(const Stage& room, int cell) {
  int open = 0;
  for (int d = 0; d < 4; ++d) open += room.Wall[cell + kDirStep[d]] ? 0 : 1;
  return open;
}

void AddPillars(Random& rng, Stage& room) {
  std::vector<int> spots;
  for (int x = kInnerLeft; x <= kInnerRight; ++x) {
    for (int y = kInnerTop; y <= kInnerBottom; ++y) {
      const bool start = x == kStartX && y == kStartY;
      if (AllAroundFloor(room, x, y) && !start) spots.push_back(CellAt(x, y));
    }
  }
  const int wanted = 1 + static_cast<int>(spots.size()) / 10;
  for (int placed = 0, tries = 0; placed < wanted && tries < 60 && !spots.empty(); ++tries) {
    const int cell = spots[size_t(rng.Range(0, int(spots.size()) - 1))];
    if (!AllAroundFloor(room, CellX(cell), CellY(cell))) continue;
    room.Wall[cell] = 1;
    ++placed;
  }
}

void AddAlcoves(Random& rng, Stage& room) {
  std::vector<int> spots;
  for (int x = kInnerLeft; x <= kInnerRight; ++x) {
    for (int y = kInnerTop; y <= kInnerBottom; ++y) {
      const int cell = CellAt(x, y);
      if (room.Wall[cell] && OpenSides(room, cell) == 1) spots.push_back(cell);
    }
  }
  const int wanted = rng.Range(1, 3);
  for (int i = 0; i < wanted && !spots.empty(); ++i) {
    const int cell = spots[size_t(rng.Range(0, int(spots.size()) - 1))];
    if (OpenSides(room, cell) == 1) room.Wall[cell] = 0;
  }
}

std::vector<int> FloorCells(const Stage& room) {
  std::vector<int> cells;
  for (int cell = 0; cell < kPadCells; ++cell) {
    if (!room.Wall[cell] && !room.Hole[cell] && cell != room.Player) cells.push_back(cell);
  }
  return cells;
}

// Holes stop the player but not the blocks, so they bite in passages: floor cells with at most
// two open sides, away from the start cell.
void AddHoles(Random& rng, Stage& room) {
  std::vector<int> narrow;
  for (const int cell : FloorCells(room)) {
    const int dx = std::abs(CellX(cell) - kStartX), dy = std::abs(CellY(cell) - kStartY);
    if (OpenSides(room, cell) <= 2 && dx + dy > 1) narrow.push_back(cell);
  }
  const int wanted = rng.Range(1, 3);
  for (int i = 0; i < wanted && !narrow.empty(); ++i) {
    room.Hole[narrow[size_t(rng.Range(0, int(narrow.size()) - 1))]] = 1;
  }
}

void AddBlocks(Random& rng, Stage& room) {
  std::vector<int> cells = FloorCells(room);
  for (int i = 0; i < kBlockCount; ++i) {
    const size_t pick = size_t(rng.Range(i, int(cells.size()) - 1));
    std::swap(cells[size_t(i)], cells[pick]);
    room.Blocks.push_back(cells[size_t(i)]);
  }
}

bool CarveChambers(Random& rng, const StagePlan& plan, Stage& room) {
  Box box;
  box.W = rng.Range(kMinColumns + 1, kInnerRight - kInnerLeft + 1);
  box.H = rng.Range(kMinRows + 1, kInnerBottom - kInnerTop + 1);
  box.X = rng.Range(std::max(kInnerLeft, kStartX - box.W + 1),
                    std::min(kStartX, kInnerRight - box.W + 1));
  box.Y = rng.Range(std::max(kInnerTop, kStartY - box.H + 1),
                    std::min(kStartY, kInnerBottom - box.H + 1));
  std::vector<Box> chambers{
      {kStartX - rng.Range(0, 2), kStartY - rng.Range(0, 1), rng.Range(3, 4), rng.Range(2, 3)}};
  Carve(room, chambers[0]);
  // The four sides in a random order, then chambers anywhere, until the room is big enough.
  int firstSide = rng.Range(0, 3);
  for (int i = 0; i < 12; ++i) {
    if (i >= 4 && FloorCount(room) >= plan.MinCells) break;
    const Box c = Chamber(rng, box, i < 4 ? (firstSide + i) % 4 : -1);
    const Box& to = chambers[size_t(rng.Range(0, int(chambers.size()) - 1))];
    Carve(room, c);
    CarveCorridor(room, rng.Range(c.X, c.X + c.W - 1), rng.Range(c.Y, c.Y + c.H - 1),
                  rng.Range(to.X, to.X + to.W - 1), rng.Range(to.Y, to.Y + to.H - 1),
                  rng.Chance(50));
    chambers.push_back(c);
  }
  return FloorCount(room) <= plan.MaxCells;
}

}  // namespace

bool MakeRoom(Random& rng, const StagePlan& plan, Stage& room) {
  room = Stage{};
  room.Wall.fill(1);
  room.Player = CellAt(kStartX, kStartY);
  if (!CarveChambers(rng, plan, room)) return false;
  AddPillars(rng, room);
  AddAlcoves(rng, room);
  if (plan.Holes) AddHoles(rng, room);
  const RoomFigures f = MeasureRoom(room);
  if (f.Cells < plan.MinCells || f.Cells > plan.MaxCells) return false;
  if (f.Columns < kMinColumns || f.Rows < kMinRows || f.Fill > kMostFill) return false;
  if (f.Corridors == 0 || f.Alcoves == 0 || f.Pillars == 0) return false;
  AddBlocks(rng, room);
  return true;
}
