// Stage generator: makes stages 1 to 600 and writes the stage table. Each candidate is a random
// room with four blocks; a full search over pushes from the start gives the exact least number of
// pushes to every reachable arrangement of the blocks, and the targets are put where one
// arrangement at the wanted depth stands. Candidates are judged by more than their push count
// (states searched, dead ends, blocks held back, how many best solutions exist) and dealt out so
// that difficulty rises with the level. Deterministic: the same seed writes the same table.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "stagesolver.h"

namespace {

using namespace StageSolver;

const char* const kUsage =
    "usage: stagegen SEED OUTPUT_FILE\n"
    "Generates stages 1 to 600 from SEED and writes the whole stage table (stage 0 first) to\n"
    "OUTPUT_FILE, then prints the difficulty of every stage. The same seed writes the same file.\n"
    "To regenerate the shipped table, from the source folder after building:\n"
    "  build/tools/stagegen/stagegen 5761 game/stages/stage_table.cpp\n";

constexpr int kStageCount = 601;
constexpr int kStageZeroAllowance = 5;
const char* const kStageZeroLayout =
    "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00B0BgF00B0B0"
    "L0CcQ010QcM25eMeZZV";

constexpr int kStagesPerLevel = 4;
constexpr int kFirstHoleLevel = 16;
// The solver must prove every stage quickly in the tests, so a stage may make it visit at most
// this many states; searches of a room stop well beyond that.
constexpr size_t kVisitCap = 20000;
constexpr size_t kStateCap = 300000;
constexpr int kMaxRooms = 20000;
// Rooms stay small: in a small room a long solution still has few states to search, which keeps
// the hard stages both tight and quick to prove.
constexpr int kRoomArea = 30;
// Candidates kept per stage to be dealt out, so the best of them can be chosen.
constexpr int kPoolFactor = 3;

// ---------------------------------------------------------------------------------------------
// Deterministic random numbers (splitmix64), independent of the library's generators.

class Random {
 public:
  explicit Random(uint64_t seed) : State(seed) {}
  uint64_t Next() {
    uint64_t z = (State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Integer from lo to hi inclusive.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % (uint64_t)(hi - lo + 1)); }
  double Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t State;
};

// ---------------------------------------------------------------------------------------------
// The plan: least pushes, spare pushes and holes for every stage.

int LevelOf(int stage) { return stage / kStagesPerLevel + 1; }

int PlannedPushes(int stage) {
  const int level = LevelOf(stage);
  if (level <= 10) return 5;
  // Levels 11 to 80 climb from 5 to 12 pushes, 81 to 121 from 12 to 18; stages past the level
  // grid keep the hardest band.
  if (level <= 80) return static_cast<int>(std::lround(5.0 + 7.0 * (stage - 40) / 279.0));
  if (level <= 121) return static_cast<int>(std::lround(12.0 + 6.0 * (stage - 320) / 163.0));
  return 17 + (stage - 484) * 3 / 117;
}

int PlannedSlack(int stage) {
  const int level = LevelOf(stage);
  if (level <= 20) return 2;
  if (level <= 100) return 1;
  return 0;
}

bool PlannedHoles(int stage) {
  return LevelOf(stage) >= kFirstHoleLevel && stage % 2 == 1;
}

// ---------------------------------------------------------------------------------------------
// Rooms

struct Room {
  std::array<uint8_t, kBoardCells> Wall{};  // by x * kBoardH + y, like the layout
  std::array<uint8_t, kBoardCells> Hole{};
  std::vector<int> Blocks;                  // board cells x * kBoardH + y
};

int BoardCell(int x, int y) { return x * kBoardH + y; }

void CarveRect(Room& room, int x0, int y0, int w, int h) {
  for (int x = std::max(1, x0); x < std::min(kBoardW - 1, x0 + w); ++x) {
    for (int y = std::max(1, y0); y < std::min(kBoardH - 1, y0 + h); ++y) {
      room.Wall[BoardCell(x, y)] = 0;
    }
  }
}

// Walls off every floor cell the centre cannot reach.
int KeepReachable(Room& room) {
  std::array<uint8_t, kBoardCells> seen{};
  std::vector<int> stack{BoardCell(kStartX, kStartY)};
  seen[stack.back()] = 1;
  int count = 0;
  while (!stack.empty()) {
    const int c = stack.back();
    stack.pop_back();
    ++count;
    const int x = c / kBoardH, y = c % kBoardH;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + kDirX[d], ny = y + kDirY[d];
      const int n = BoardCell(nx, ny);
      if (nx < 1 || ny < 1 || nx >= kBoardW - 1 || ny >= kBoardH - 1) continue;
      if (seen[n] || room.Wall[n]) continue;
      seen[n] = 1;
      stack.push_back(n);
    }
  }
  for (int c = 0; c < kBoardCells; ++c) {
    if (!seen[c]) room.Wall[c] = 1;
  }
  return count;
}

// A room of overlapping rectangles around the centre, sprinkled with pillars; holes and blocks go
// on random floor cells away from the centre.
Room MakeRoom(Random& rng, int pushes, bool holes) {
  Room room;
  room.Wall.fill(1);
  const int area = kRoomArea + rng.Range(0, pushes);
  CarveRect(room, kStartX - rng.Range(1, 3), kStartY - rng.Range(1, 2), rng.Range(3, 6),
            rng.Range(3, 5));
  // The player starts on the centre, which must be floor whatever the rectangles cover.
  room.Wall[BoardCell(kStartX, kStartY)] = 0;
  int floor = 0;
  for (int tries = 0; tries < 40; ++tries) {
    floor = KeepReachable(room);
    if (floor >= area) break;
    const int w = rng.Range(1, 7), h = rng.Range(1, 6);
    // Anchor the new rectangle on an existing floor cell so the room stays in one piece.
    int ax = 0, ay = 0;
    do {
      ax = rng.Range(1, kBoardW - 2);
      ay = rng.Range(1, kBoardH - 2);
    } while (room.Wall[BoardCell(ax, ay)]);
    CarveRect(room, ax - rng.Range(0, w - 1), ay - rng.Range(0, h - 1), w, h);
  }
  const int pillars = floor / rng.Range(6, 14);
  for (int i = 0; i < pillars; ++i) {
    const int x = rng.Range(1, kBoardW - 2), y = rng.Range(1, kBoardH - 2);
    if (x == kStartX && y == kStartY) continue;
    room.Wall[BoardCell(x, y)] = 1;
  }
  floor = KeepReachable(room);
  std::vector<int> cells;
  for (int c = 0; c < kBoardCells; ++c) {
    if (!room.Wall[c] && c != BoardCell(kStartX, kStartY)) cells.push_back(c);
  }
  if (cells.size() < 12) return room;
  for (size_t i = cells.size() - 1; i > 0; --i) {
    std::swap(cells[i], cells[static_cast<size_t>(rng.Range(0, static_cast<int>(i)))]);
  }
  room.Blocks.assign(cells.begin(), cells.begin() + kBlockCount);
  if (holes) {
    // Holes stop the player but not the blocks, so they bite in passages: prefer floor cells
    // with at most two open sides.
    std::vector<int> narrow;
    for (size_t i = kBlockCount; i < cells.size(); ++i) {
      const int x = cells[i] / kBoardH, y = cells[i] % kBoardH;
      int open = 0;
      for (int d = 0; d < 4; ++d) open += room.Wall[BoardCell(x + kDirX[d], y + kDirY[d])] ? 0 : 1;
      if (open <= 2) narrow.push_back(cells[i]);
    }
    const std::vector<int>& from = narrow.empty() ? cells : narrow;
    const int count = rng.Range(1, 3);
    for (int i = 0; i < count; ++i) {
      room.Hole[from[static_cast<size_t>(rng.Range(0, static_cast<int>(from.size()) - 1))]] = 1;
    }
  }
  return room;
}

Stage StageFromRoom(const Room& room, const std::vector<int>& targets) {
  Stage stage;
  stage.Wall.fill(1);
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      const int c = CellAt(x, y);
      stage.Wall[c] = room.Wall[BoardCell(x, y)];
      stage.Hole[c] = room.Hole[BoardCell(x, y)];
    }
  }
  for (const int b : room.Blocks) stage.Blocks.push_back(CellAt(b / kBoardH, b % kBoardH));
  for (const int t : targets) {
    stage.Targets.push_back(t);
    stage.Target[t] = 1;
  }
  return stage;
}

// ---------------------------------------------------------------------------------------------
// Layout coding: runs of two or more walls or floors become letters, everything else stays.

std::string CellText(const Stage& stage) {
  std::string cells;
  for (int x = 0; x < kBoardW; ++x) {
    for (int y = 0; y < kBoardH; ++y) {
      const int c = CellAt(x, y);
      const bool block =
          std::find(stage.Blocks.begin(), stage.Blocks.end(), c) != stage.Blocks.end();
      int v = stage.Wall[c] ? 1 : stage.Target[c] ? 2 : stage.Hole[c] ? 4 : 0;
      if (block) v += 5;
      cells.push_back(static_cast<char>('0' + v));
    }
  }
  return cells;
}

std::string EncodeLayout(const std::string& cells) {
  std::string layout;
  for (size_t i = 0; i < cells.size();) {
    size_t run = 1;
    const char c = cells[i];
    const size_t longest = c == '1' ? 26 : c == '0' ? 16 : 1;
    while (i + run < cells.size() && cells[i + run] == c && run < longest) ++run;
    if (run == 1) {
      layout.push_back(c);
    } else {
      layout.push_back(static_cast<char>((c == '1' ? 'A' : 'a') + run - 1));
    }
    i += run;
  }
  return layout;
}

// ---------------------------------------------------------------------------------------------
// Judging a stage

struct Measure {
  int Pushes = 0;        // least pushes
  size_t Visited = 0;    // states the solver visits before it finds a best solution
  size_t Reachable = 0;  // states within the allowance
  size_t DeadEnds = 0;   // of those, states from which the allowance can no longer solve it
  double BestWays = 0;   // distinct best push sequences
  int HoldPushes = 0;    // pushes of a best solution in which some block is held back
  int HeldBlocks = 0;    // blocks held back at least once in that solution
  double TrapShare = 0;  // share of the pushes open along a best solution that lead to dead ends
  bool HolesMatter = false;
  double Score = 0;
};

struct Candidate {
  std::string Layout;
  Measure M;
  bool Holes = false;
};

// Counts the pushes of a best solution in which some block is held back, and the blocks held.
void CountHolds(const Stage& stage, const Exploration& ex, size_t goal, Measure& m) {
  std::vector<size_t> path;
  for (size_t at = goal; at != 0; at = ex.Parent[at]) path.push_back(at);
  std::vector<int> blocks = stage.Blocks;
  std::vector<uint8_t> held(blocks.size(), 0);
  m.HoldPushes = 0;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const std::vector<int> moved = MoveBlocks(stage, blocks, ex.Via[*it].Dir);
    bool anyHeld = false;
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (moved[b] == blocks[b]) {
        anyHeld = true;
        held[b] = 1;
      }
    }
    m.HoldPushes += anyHeld ? 1 : 0;
    blocks = moved;
  }
  m.HeldBlocks = 0;
  for (const uint8_t h : held) m.HeldBlocks += h;
}

// Searches the finished stage to its allowance and counts dead ends (states from which the
// remaining pushes can no longer solve it) and distinct best push sequences.
bool MeasureStage(const Stage& stage, int allowance, Measure& m) {
  SearchLimits limits;
  limits.MaxPushes = allowance;
  limits.MaxStates = kStateCap;
  limits.StopAtGoal = false;
  limits.KeepEdges = true;
  const Exploration ex = Explore(stage, limits);
  if (!ex.Complete) return false;
  const size_t n = ex.Keys.size();
  const uint64_t goalKey = BlocksKey(stage.Targets);
  std::vector<uint32_t> reverseStart(n + 1, 0);
  for (const auto& e : ex.Edges) ++reverseStart[e.second + 1];
  for (size_t i = 0; i < n; ++i) reverseStart[i + 1] += reverseStart[i];
  std::vector<uint32_t> reverseList(ex.Edges.size(), 0);
  std::vector<uint32_t> fill(reverseStart.begin(), reverseStart.end() - 1);
  for (const auto& e : ex.Edges) reverseList[fill[e.second]++] = e.first;
  // Edges come out in the order their sources were expanded, which is breadth-first order, so
  // counts of best sequences are final before they are passed on.
  std::vector<double> ways(n, 0);
  ways[0] = 1;
  for (const auto& e : ex.Edges) {
    if (ex.Depth[e.second] == ex.Depth[e.first] + 1) ways[e.second] += ways[e.first];
  }
  constexpr int kFar = 1 << 20;
  std::vector<int> toGoal(n, kFar);
  std::vector<uint32_t> queue;
  for (size_t i = 0; i < n; ++i) {
    if ((ex.Keys[i] & kBlocksMask) != goalKey) continue;
    toGoal[i] = 0;
    queue.push_back(static_cast<uint32_t>(i));
    if (ex.Depth[i] == m.Pushes) m.BestWays += ways[i];
  }
  for (size_t q = 0; q < queue.size(); ++q) {
    const uint32_t s = queue[q];
    for (uint32_t r = reverseStart[s]; r < reverseStart[s + 1]; ++r) {
      const uint32_t p = reverseList[r];
      if (toGoal[p] != kFar) continue;
      toGoal[p] = toGoal[s] + 1;
      queue.push_back(p);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    ++m.Reachable;
    if (ex.Depth[i] + toGoal[i] > allowance) ++m.DeadEnds;
  }
  // Along one best solution, how many of the pushes on offer at each step can no longer lead to
  // a solution within the allowance: the traps a player has to see.
  size_t goal = n;
  for (size_t i = 0; i < n && goal == n; ++i) {
    if (toGoal[i] == 0) goal = i;
  }
  std::vector<uint8_t> onPath(n, 0);
  for (size_t at = goal; at != 0; at = ex.Parent[at]) onPath[ex.Parent[at]] = 1;
  size_t offered = 0, traps = 0;
  for (const auto& e : ex.Edges) {
    if (!onPath[e.first]) continue;
    ++offered;
    if (ex.Depth[e.first] + 1 + toGoal[e.second] > allowance) ++traps;
  }
  m.TrapShare = offered ? double(traps) / double(offered) : 0;
  m.Score = std::log2(double(m.Visited)) + 4.0 * m.TrapShare + 0.5 * m.HoldPushes -
            0.5 * std::log2(std::max(1.0, m.BestWays));
  return true;
}

// A stage worth keeping for its band: simple teaching stages early, real hold-backs later.
bool Acceptable(const Measure& m) {
  if (m.Pushes <= 6) return m.HoldPushes >= 1;
  return m.HoldPushes * 3 >= m.Pushes && m.HeldBlocks >= 2 && m.BestWays <= 64 &&
         m.TrapShare >= 0.3;
}

// Tries one room for the wanted band. The search from the start gives the least pushes to every
// arrangement of the blocks; of those first reached at the wanted depth (blocks all on plain
// floor), the one the search finds last, with blocks held back on the way, becomes the targets.
bool TryRoom(Random& rng, int pushes, int slack, bool holes, Candidate& out) {
  Room room = MakeRoom(rng, pushes, holes);
  if (room.Blocks.size() != kBlockCount) return false;
  const Stage bare = StageFromRoom(room, {});
  SearchLimits limits;
  limits.MaxPushes = pushes;
  limits.MaxStates = kVisitCap;
  limits.StopAtGoal = false;
  // An arrangement first found among the first kVisitCap states has its least depth settled.
  const Exploration ex = Explore(bare, limits);
  // With holes, only arrangements that the same room without holes reaches sooner will do, so
  // the holes are what makes the stage longer.
  std::set<uint64_t> sooner;
  if (holes) {
    Stage open = bare;
    open.Hole.fill(0);
    limits.MaxPushes = pushes - 1;
    limits.MaxStates = kStateCap;
    const Exploration openEx = Explore(open, limits);
    for (const uint64_t k : openEx.Keys) sooner.insert(k & kBlocksMask);
  }
  std::set<uint64_t> seen;
  size_t chosen = 0;
  Measure best;
  for (size_t i = 0; i < ex.Keys.size(); ++i) {
    const uint64_t key = ex.Keys[i] & kBlocksMask;
    if (!seen.insert(key).second || ex.Depth[i] != pushes) continue;
    if (holes && sooner.count(key) == 0) continue;
    bool onHole = false;
    for (int b = 0; b < kBlockCount; ++b) {
      onHole = onHole || bare.Hole[static_cast<int>((key >> (kCellBits * b)) & kCellMask)];
    }
    if (onHole) continue;
    Measure m;
    CountHolds(bare, ex, i, m);
    if (m.HoldPushes < best.HoldPushes) continue;
    best = m;
    chosen = i;
  }
  if (chosen == 0) return false;
  const uint64_t key = ex.Keys[chosen] & kBlocksMask;
  std::vector<int> targets;
  for (int b = 0; b < kBlockCount; ++b) {
    targets.push_back(static_cast<int>((key >> (kCellBits * b)) & kCellMask));
  }
  const Stage stage = StageFromRoom(room, targets);
  best.Pushes = pushes;
  best.Visited = chosen + 1;
  if (!MeasureStage(stage, pushes + slack, best)) return false;
  if (!Acceptable(best)) return false;
  best.HolesMatter = holes;
  out.Layout = EncodeLayout(CellText(stage));
  out.M = best;
  out.Holes = holes;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Output

bool WriteTable(const char* path, const std::vector<int>& allowance,
                const std::vector<std::string>& layout, uint64_t seed) {
  FILE* f = std::fopen(path, "w");
  if (!f) return false;
  std::fprintf(f,
               "// The stage table: push allowance and run-length-coded layout of stages 0 to "
               "600, in stage order.\n"
               "// Written by tools/stagegen with seed %llu; regenerate it with that tool rather "
               "than by hand.\n"
               "#include \"stage_table.h\"\n\n"
               "const StageEntry kStageTable[kStageCount] = {\n",
               static_cast<unsigned long long>(seed));
  for (size_t i = 0; i < layout.size(); ++i) {
    std::fprintf(f, "{%d, \"%s\"},\n", allowance[i], layout[i].c_str());
  }
  std::fprintf(f, "};\n");
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  Random rng(seed);
  const auto began = std::chrono::steady_clock::now();

  // Stages wanted per band (least pushes, holes), and the pool of candidates for each band.
  std::map<std::pair<int, bool>, int> wanted;
  std::map<std::pair<int, bool>, int> slackOf;
  for (int s = 1; s < kStageCount; ++s) {
    const auto band = std::make_pair(PlannedPushes(s), PlannedHoles(s));
    ++wanted[band];
    slackOf[band] = std::max(slackOf[band], PlannedSlack(s));
  }
  std::map<std::pair<int, bool>, std::vector<Candidate>> pool;
  std::set<std::string> layouts{kStageZeroLayout};
  // Rounds of one room for every band still short of candidates, so hard bands cannot starve
  // the easy ones; the room count bounds the run time.
  int rooms = 0;
  for (int round = 0; rooms < kMaxRooms; ++round) {
    bool allFull = true;
    for (const auto& w : wanted) {
      const auto band = w.first;
      if (pool[band].size() >= static_cast<size_t>(w.second * kPoolFactor)) continue;
      allFull = false;
      ++rooms;
      Candidate c;
      if (!TryRoom(rng, band.first, slackOf[band], band.second, c)) continue;
      if (!layouts.insert(c.Layout).second) continue;
      pool[band].push_back(c);
    }
    if (allFull) break;
    if (round % 50 == 0) {
      std::fprintf(stderr, "round %d, %d rooms:", round, rooms);
      for (const auto& w : wanted) {
        std::fprintf(stderr, " %d%s:%zu/%d", w.first.first, w.first.second ? "h" : "",
                     pool[w.first].size(), w.second * kPoolFactor);
      }
      std::fprintf(stderr, "\n");
    }
  }

  // Deal out: within a band keep the best-judged candidates, easiest first, so that difficulty
  // keeps rising between stages of equal push count.
  for (auto& p : pool) {
    std::vector<Candidate>& list = p.second;
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.M.Score > b.M.Score; });
    if (list.size() > static_cast<size_t>(wanted[p.first])) list.resize(wanted[p.first]);
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.M.Score < b.M.Score; });
  }
  std::map<std::pair<int, bool>, size_t> next;
  std::vector<int> allowance{kStageZeroAllowance};
  std::vector<std::string> layout{kStageZeroLayout};
  std::printf("stage level least allowance visited reachable dead traps holds held ways holes\n");
  int missing = 0;
  for (int s = 1; s < kStageCount; ++s) {
    const auto band = std::make_pair(PlannedPushes(s), PlannedHoles(s));
    const std::vector<Candidate>& list = pool[band];
    if (next[band] >= list.size()) {
      ++missing;
      continue;
    }
    const Candidate& c = list[next[band]++];
    allowance.push_back(std::min(kMaxAllowance, c.M.Pushes + PlannedSlack(s)));
    layout.push_back(c.Layout);
    std::printf("%5d %5d %5d %9d %7zu %9zu %4zu %5.2f %5d %4d %4.0f %5s\n", s, LevelOf(s),
                c.M.Pushes, allowance.back(), c.M.Visited, c.M.Reachable, c.M.DeadEnds,
                c.M.TrapShare, c.M.HoldPushes, c.M.HeldBlocks, c.M.BestWays,
                c.Holes ? "yes" : "no");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "%d rooms tried, %.1f s\n", rooms, seconds);
  if (missing > 0) {
    std::fprintf(stderr, "%d stages could not be filled; table not written\n", missing);
    return 1;
  }
  if (!WriteTable(argv[2], allowance, layout, seed)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
