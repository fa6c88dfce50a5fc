// Room carving. Every style starts from a box that holds the start cell and spans at least 13 x 9,
// so the room spans it too; walls added inside are kept only where the room stays one piece, so
// the player can reach every floor cell from the start.
#include "rooms.h"

#include <algorithm>
#include <vector>

#include "stage_figures.h"

namespace {

using namespace Rules;

// Inside the wall ring: columns 1..23, rows 1..18.
constexpr int kInnerLeft = 1, kInnerRight = kBoardW - 2, kInnerTop = 1, kInnerBottom = kBoardH - 2;

struct Box {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Holds(int x, int y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
};

void Fill(Stage& room, const Box& b, uint8_t wall) {
  for (int x = std::max(kInnerLeft, b.X); x <= std::min(kInnerRight, b.X + b.W - 1); ++x) {
    for (int y = std::max(kInnerTop, b.Y); y <= std::min(kInnerBottom, b.Y + b.H - 1); ++y) {
      room.Wall[CellAt(x, y)] = wall;
    }
  }
}
void Carve(Stage& room, const Box& b) { Fill(room, b, 0); }

// A box of the given size range placed at random so that it holds the start cell.
Box BoxAroundStart(Random& rng, int minW, int maxW, int minH, int maxH) {
  Box box;
  box.W = rng.Range(minW, maxW);
  box.H = rng.Range(minH, maxH);
  box.X = rng.Range(std::max(kInnerLeft, kStartX - box.W + 1),
                    std::min(kStartX, kInnerRight - box.W + 1));
  box.Y = rng.Range(std::max(kInnerTop, kStartY - box.H + 1),
                    std::min(kStartY, kInnerBottom - box.H + 1));
  return box;
}

int ReachableFloor(const Stage& room) {
  const std::vector<uint8_t> region = RegionCells(room);
  return int(std::count(region.begin(), region.end(), 1));
}

int FloorCount(const Stage& room) {
  int n = 0;
  for (int cell = 0; cell < kPadCells; ++cell) n += room.Wall[cell] ? 0 : 1;
  return n;
}

// Walls the cell unless that cuts the room in two or the cell is the start.
bool WallIfStaysJoined(Stage& room, int cell) {
  if (cell == room.Player || room.Wall[cell]) return false;
  const int before = ReachableFloor(room);
  room.Wall[cell] = 1;
  if (ReachableFloor(room) == before - 1) return true;
  room.Wall[cell] = 0;
  return false;
}

int OpenSides(const Stage& room, int cell) {
  int open = 0;
  for (int d = 0; d < 4; ++d) open += room.Wall[cell + kDirStep[d]] ? 0 : 1;
  return open;
}

int RandomCellIn(Random& rng, const Box& b) {
  return CellAt(rng.Range(b.X, b.X + b.W - 1), rng.Range(b.Y, b.Y + b.H - 1));
}

// Pillars of one or two cells, each with floor on every side of it.
void AddPillars(Random& rng, Stage& room, const Box& area, int wanted) {
  for (int placed = 0, tries = 0; placed < wanted && tries < wanted * 8; ++tries) {
    const int cell = RandomCellIn(rng, area);
    if (room.Wall[cell] || OpenSides(room, cell) < 4) continue;
    if (!WallIfStaysJoined(room, cell)) continue;
    ++placed;
    const int beside = cell + kDirStep[rng.Range(0, 3)];
    if (rng.Chance(35) && area.Holds(CellX(beside), CellY(beside))) {
      WallIfStaysJoined(room, beside);
    }
  }
}

// Bites out of the box's edges, so a hall is not a plain rectangle.
void BiteEdges(Random& rng, Stage& room, const Box& box, int bites) {
  for (int i = 0; i < bites; ++i) {
    Box bite{0, 0, rng.Range(1, 4), rng.Range(1, 3)};
    const int side = rng.Range(0, 3);
    bite.X = side == 1 ? box.X + box.W - bite.W
             : side == 3 ? box.X
                         : rng.Range(box.X, box.X + box.W - bite.W);
    bite.Y = side == 0   ? box.Y
             : side == 2 ? box.Y + box.H - bite.H
                         : rng.Range(box.Y, box.Y + box.H - bite.H);
    if (bite.Holds(kStartX, kStartY)) continue;
    Fill(room, bite, 1);
    if (ReachableFloor(room) != FloorCount(room)) Carve(room, bite);
  }
}

void AddAlcoves(Random& rng, Stage& room, int wanted) {
  std::vector<int> spots;
  for (int x = kInnerLeft; x <= kInnerRight; ++x) {
    for (int y = kInnerTop; y <= kInnerBottom; ++y) {
      const int cell = CellAt(x, y);
      if (room.Wall[cell] && OpenSides(room, cell) == 1) spots.push_back(cell);
    }
  }
  for (int i = 0; i < wanted && !spots.empty(); ++i) {
    const int cell = spots[size_t(rng.Range(0, int(spots.size()) - 1))];
    if (OpenSides(room, cell) == 1) room.Wall[cell] = 0;
  }
}

// An open hall with pillars and bitten edges.
void CarveHall(Random& rng, Stage& room) {
  const Box box = BoxAroundStart(rng, 13, 16, 9, 11);
  Carve(room, box);
  BiteEdges(rng, room, box, rng.Range(2, 5));
  AddPillars(rng, room, box, FloorCount(room) / rng.Range(8, 12));
}

// A band of one or two cells round a wall island, sometimes crossed by a bar, so the player can
// walk round and the blocks meet the island's corners.
void CarveRing(Random& rng, Stage& room) {
  const Box box = BoxAroundStart(rng, 13, 17, 9, 12);
  Carve(room, box);
  const int left = rng.Range(1, 2), right = rng.Range(1, 2);
  const int top = rng.Range(1, 2), bottom = rng.Range(1, 2);
  const Box island{box.X + left, box.Y + top, box.W - left - right, box.H - top - bottom};
  Fill(room, island, 1);
  if (island.Holds(kStartX, kStartY) || rng.Chance(40)) {
    const bool across = rng.Chance(50);
    const int at = across ? (island.Holds(kStartX, kStartY) ? kStartY : rng.Range(island.Y + 1, island.Y + island.H - 2))
                          : (island.Holds(kStartX, kStartY) ? kStartX : rng.Range(island.X + 1, island.X + island.W - 2));
    Carve(room, across ? Box{island.X, at, island.W, 1} : Box{at, island.Y, 1, island.H});
  }
  AddAlcoves(rng, room, rng.Range(2, 5));
  AddPillars(rng, room, box, rng.Range(0, 3));
}

// A maze of one-cell passages on a lattice through the start cell, with a few loops and a few
// widened spots where blocks can pass each other.
void CarveMaze(Random& rng, Stage& room) {
  const int nx = rng.Range(7, 8), ny = rng.Range(5, 6);
  // Lattice cells lie on the start cell's parity.
  const auto origin = [&](int start, int n, int lo, int hi) {
    std::vector<int> options;
    for (int o = lo; o <= hi; ++o) {
      if ((start - o) % 2 == 0 && o <= start && o + 2 * (n - 1) >= start && o + 2 * (n - 1) <= hi) {
        options.push_back(o);
      }
    }
    return options[size_t(rng.Range(0, int(options.size()) - 1))];
  };
  const int x0 = origin(kStartX, nx, kInnerLeft, kInnerRight);
  const int y0 = origin(kStartY, ny, kInnerTop, kInnerBottom);
  const auto node = [&](int i, int j) { return CellAt(x0 + 2 * i, y0 + 2 * j); };
  std::vector<uint8_t> visited(size_t(nx * ny), 0);
  std::vector<int> stack{0};
  visited[0] = 1;
  room.Wall[node(0, 0)] = 0;
  const int di[4] = {0, 1, 0, -1}, dj[4] = {-1, 0, 1, 0};
  while (!stack.empty()) {
    const int at = stack.back();
    const int i = at % nx, j = at / nx;
    int options[4], count = 0;
    for (int d = 0; d < 4; ++d) {
      const int ni = i + di[d], nj = j + dj[d];
      if (ni >= 0 && nj >= 0 && ni < nx && nj < ny && !visited[size_t(nj * nx + ni)]) {
        options[count++] = d;
      }
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int d = options[rng.Range(0, count - 1)];
    const int next = (j + dj[d]) * nx + (i + di[d]);
    visited[size_t(next)] = 1;
    room.Wall[node(i, j) + kDirStep[d]] = 0;
    room.Wall[node(i + di[d], j + dj[d])] = 0;
    stack.push_back(next);
  }
  // Loops: open walls between lattice neighbours.
  for (int k = 0, loops = nx * ny / rng.Range(3, 5); k < loops; ++k) {
    const int i = rng.Range(0, nx - 1), j = rng.Range(0, ny - 1), d = rng.Range(1, 2);
    if (i + di[d] >= nx || j + dj[d] >= ny) continue;
    room.Wall[node(i, j) + kDirStep[d]] = 0;
  }
  for (int k = 0, wide = rng.Range(1, 3); k < wide; ++k) {
    const int i = rng.Range(0, nx - 2), j = rng.Range(0, ny - 2);
    Carve(room, {x0 + 2 * i, y0 + 2 * j, 3, 2 + rng.Range(0, 1)});
  }
}

// Rooms in a grid of two or three by two or three, walls of one cell between them, joined by
// doors: every room to the one before it, and one door more, so there is a way round.
void CarveDoors(Random& rng, Stage& room) {
  const int cols = rng.Range(2, 3), rows = rng.Range(2, 3);
  std::vector<int> widths(static_cast<size_t>(cols)), heights(static_cast<size_t>(rows));
  int w = cols - 1, h = rows - 1;
  for (int& c : widths) w += c = cols == 2 ? rng.Range(6, 7) : rng.Range(4, 5);
  for (int& r : heights) h += r = rows == 2 ? rng.Range(4, 5) : rng.Range(3, 4);
  const Box box = BoxAroundStart(rng, w, w, h, h);
  std::vector<Box> rooms;
  for (int j = 0, y = box.Y; j < rows; y += heights[size_t(j)] + 1, ++j) {
    for (int i = 0, x = box.X; i < cols; x += widths[size_t(i)] + 1, ++i) {
      rooms.push_back({x, y, widths[size_t(i)], heights[size_t(j)]});
      Carve(room, rooms.back());
    }
  }
  // A door between rooms a and b (side by side or one above the other).
  const auto door = [&](int a, int b) {
    const Box& ra = rooms[size_t(a)];
    if (a / cols == b / cols) {
      const int y = rng.Range(ra.Y, ra.Y + ra.H - 1);
      Carve(room, {ra.X + ra.W, y, 1, 1 + (rng.Chance(25) && y + 1 < ra.Y + ra.H ? 1 : 0)});
    } else {
      const int x = rng.Range(ra.X, ra.X + ra.W - 1);
      Carve(room, {x, ra.Y + ra.H, 1 + (rng.Chance(25) && x + 1 < ra.X + ra.W ? 1 : 0), 1});
    }
  };
  const int n = cols * rows;
  for (int k = 1; k < n; ++k) {
    // Join room k to a neighbour with a lower number: left or above.
    const bool left = k % cols > 0 && (k < cols || rng.Chance(50));
    door(left ? k - 1 : k - cols, k);
  }
  const int extra = rng.Range(0, n - 1);
  if (extra % cols + 1 < cols) door(extra, extra + 1);
  else if (extra + cols < n) door(extra, extra + cols);
  room.Wall[room.Player] = 0;  // a start cell on a dividing wall is a door
  for (const Box& r : rooms) {
    if (r.W >= 4 && r.H >= 3 && rng.Chance(40)) AddPillars(rng, room, r, 1);
  }
}

// Chambers touching the four sides of a box, each joined to an earlier one by an L-shaped
// corridor of one cell.
void CarveCorridor(Stage& room, int ax, int ay, int bx, int by, bool acrossFirst) {
  const int cornerX = acrossFirst ? bx : ax, cornerY = acrossFirst ? ay : by;
  Carve(room, {std::min(ax, cornerX), std::min(ay, cornerY), std::abs(ax - cornerX) + 1,
               std::abs(ay - cornerY) + 1});
  Carve(room, {std::min(bx, cornerX), std::min(by, cornerY), std::abs(bx - cornerX) + 1,
               std::abs(by - cornerY) + 1});
}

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

void CarveChambers(Random& rng, const StagePlan& plan, Stage& room) {
  const Box box = BoxAroundStart(rng, kMinColumns + 1, 17, kMinRows + 1, 13);
  std::vector<Box> chambers{
      {kStartX - rng.Range(0, 2), kStartY - rng.Range(0, 1), rng.Range(3, 4), rng.Range(2, 3)}};
  Carve(room, chambers[0]);
  const int firstSide = rng.Range(0, 3);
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
  AddAlcoves(rng, room, rng.Range(1, 3));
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

}  // namespace

bool MakeRoom(Random& rng, const StagePlan& plan, Stage& room) {
  room = Stage{};
  room.Wall.fill(1);
  room.Player = CellAt(kStartX, kStartY);
  switch (plan.Style) {
    case RoomStyle::Hall: CarveHall(rng, room); break;
    case RoomStyle::Ring: CarveRing(rng, room); break;
    case RoomStyle::Maze: CarveMaze(rng, room); break;
    case RoomStyle::Doors: CarveDoors(rng, room); break;
    case RoomStyle::Chambers: CarveChambers(rng, plan, room); break;
  }
  if (room.Wall[room.Player] || ReachableFloor(room) != FloorCount(room)) return false;
  if (plan.Holes) AddHoles(rng, room);
  const RoomFigures f = MeasureRoom(room);
  if (f.Cells < plan.MinCells || f.Cells > plan.MaxCells) return false;
  if (f.Columns < kMinColumns || f.Rows < kMinRows) return false;
  AddBlocks(rng, room);
  return true;
}
