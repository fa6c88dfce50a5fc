// The search behind each stage and the judges of its difficulty. Searches keep every push between
// states, so one search yields the least pushes, the best solutions, the dead ends and the traps
// for any choice of targets in the room.
#include "judge.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "position.h"
#include "rooms.h"
#include "solution_steps.h"

namespace {

using namespace Rules;

// A room whose search to the allowance passes this many states is too big to prove quickly.
constexpr size_t kStateCap = 2500000;
// Arrangements at the planned depth looked at for holds, and the best of them judged in full.
constexpr size_t kArrangementsLooked = 4000;
constexpr size_t kArrangementsJudged = 12;
constexpr int kFar = 1 << 20;
// What every stage must show: see judge.h.
constexpr int kLongestWalk = 26;
constexpr double kMostStepsPerPush = 5.75;
constexpr int kLongestRun = 6;
constexpr int kMostStartOnTarget = 1;

int BlockAt(uint64_t key, int i) { return static_cast<int>((key >> (kCellBits * i)) & kCellMask); }

// Every state within the allowance with every push between them, for judging; keepFalls also keeps
// the states a push onto a hole ends in, so any arrangement can be made the targets.
Exploration ExploreAll(const Stage& stage, int allowance, bool keepFalls) {
  SearchLimits limits;
  limits.MaxPushes = allowance;
  limits.MaxStates = kStateCap;
  limits.StopAtGoal = false;
  limits.KeepEdges = true;
  limits.KeepFalls = keepFalls;
  return Explore(stage, limits);
}

// The first state searched (so one of fewest pushes) whose blocks stand on the goal.
size_t FirstAt(const Exploration& ex, uint64_t goal) {
  size_t first = 0;
  while ((ex.Keys[first] & kBlocksMask) != goal) ++first;
  return first;
}

// The searched states with every push between them, forwards and backwards.
struct Graph {
  Exploration Ex;
  std::vector<uint32_t> BackStart;
  std::vector<uint32_t> Back;
  std::vector<double> Ways;  // best push sequences from the start to each state
};

void Index(Graph& g) {
  const size_t n = g.Ex.Keys.size();
  g.BackStart.assign(n + 1, 0);
  for (const auto& e : g.Ex.Edges) ++g.BackStart[e.second + 1];
  for (size_t i = 0; i < n; ++i) g.BackStart[i + 1] += g.BackStart[i];
  g.Back.assign(g.Ex.Edges.size(), 0);
  std::vector<uint32_t> fill(g.BackStart.begin(), g.BackStart.end() - 1);
  for (const auto& e : g.Ex.Edges) g.Back[fill[e.second]++] = e.first;
  // Edges come out in the order their sources were expanded, breadth-first, so a state's count
  // is final before it is passed on.
  g.Ways.assign(n, 0);
  g.Ways[0] = 1;
  for (const auto& e : g.Ex.Edges) {
    if (g.Ex.Depth[e.second] == g.Ex.Depth[e.first] + 1) g.Ways[e.second] += g.Ways[e.first];
  }
}

// The blocks after the push that reached `state`, made by the turn of play from where it started.
std::vector<int> PushedBlocks(const Stage& room, const std::vector<int>& blocks, const PushStep& via) {
  Position before = StartPosition(room);
  before.Board.Blocks = blocks;
  before.Board.Player = CellAt(via.X, via.Y);
  before.Solved = before.Fallen = false;
  return Play(before, via.Dir).After.Board.Blocks;
}

std::vector<size_t> PathTo(const Exploration& ex, size_t state) {
  std::vector<size_t> path;
  for (size_t at = state; at != 0; at = ex.Parent[at]) path.push_back(at);
  std::reverse(path.begin(), path.end());
  return path;
}

// Counts the pushes of the path in which some block is held back, and the blocks held.
void CountHolds(const Stage& stage, const Exploration& ex, size_t state, Measure& m) {
  std::vector<int> blocks = stage.Blocks;
  std::vector<uint8_t> held(blocks.size(), 0);
  m.HoldPushes = 0;
  for (const size_t at : PathTo(ex, state)) {
    const std::vector<int> moved = PushedBlocks(stage, blocks, ex.Via[at]);
    bool any = false;
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (moved[b] != blocks[b]) continue;
      any = true;
      held[b] = 1;
    }
    m.HoldPushes += any ? 1 : 0;
    blocks = moved;
  }
  m.HeldBlocks = 0;
  for (const uint8_t h : held) m.HeldBlocks += h;
}

// Judges the targets `goal` (a block key) in the searched room: the first state that holds them
// gives the best solution.
bool Judge(const Stage& stage, const Graph& g, uint64_t goal, int allowance, Measure& m) {
  const Exploration& ex = g.Ex;
  const size_t n = ex.Keys.size();
  std::vector<int> toGoal(n, kFar);
  std::vector<uint32_t> queue;
  size_t first = n;
  for (size_t i = 0; i < n; ++i) {
    if ((ex.Keys[i] & kBlocksMask) != goal) continue;
    toGoal[i] = 0;
    queue.push_back(uint32_t(i));
    first = std::min(first, i);
  }
  if (first == n) return false;
  for (size_t q = 0; q < queue.size(); ++q) {
    const uint32_t s = queue[q];
    for (uint32_t r = g.BackStart[s]; r < g.BackStart[s + 1]; ++r) {
      const uint32_t p = g.Back[r];
      if (toGoal[p] != kFar) continue;
      toGoal[p] = toGoal[s] + 1;
      queue.push_back(p);
    }
  }
  m.Pushes = ex.Depth[first];
  m.Visited = first + 1;
  m.Reachable = n;
  m.DeadEnds = 0;
  m.BestWays = 0;
  for (size_t i = 0; i < n; ++i) {
    if (ex.Depth[i] + toGoal[i] > allowance) ++m.DeadEnds;
    if (toGoal[i] == 0 && ex.Depth[i] == m.Pushes) m.BestWays += g.Ways[i];
  }
  // Along the best solution, the pushes on offer that can no longer lead to a solution within the
  // allowance: the traps a player has to see.
  std::vector<uint8_t> onPath(n, 0);
  for (size_t at = first; at != 0; at = ex.Parent[at]) onPath[ex.Parent[at]] = 1;
  size_t offered = 0;
  m.Traps = 0;
  for (const auto& e : ex.Edges) {
    if (!onPath[e.first]) continue;
    ++offered;
    if (ex.Depth[e.first] + 1 + toGoal[e.second] > allowance) ++m.Traps;
  }
  m.TrapShare = offered ? double(m.Traps) / double(offered) : 0;
  CountHolds(stage, ex, first, m);
  m.Score = std::log2(double(m.Visited)) + 4.0 * m.TrapShare -
            0.5 * std::log2(std::max(1.0, m.BestWays));
  return true;
}

bool Acceptable(const StagePlan& plan, const Measure& m) {
  if (m.HoldPushes < 1) return false;
  if (plan.Pushes < 8) return true;
  return m.HeldBlocks >= 2 && m.HoldPushes * 4 >= m.Pushes && m.TrapShare >= 0.2;
}

std::vector<int> TargetsOf(uint64_t key) {
  std::vector<int> cells;
  for (int b = 0; b < kBlockCount; ++b) cells.push_back(BlockAt(key, b));
  return cells;
}

Stage WithTargets(const Stage& room, uint64_t key) {
  Stage stage = room;
  stage.Targets = TargetsOf(key);
  for (const int t : stage.Targets) stage.Target[t] = 1;
  return stage;
}

std::vector<PushStep> BestPushes(const Exploration& ex, size_t state) {
  std::vector<PushStep> pushes;
  for (const size_t at : PathTo(ex, state)) pushes.push_back(ex.Via[at]);
  return pushes;
}

// Arrangements first reached at exactly `depth`, with no block on a hole (a target cannot be a
// hole), as the index of the state that reached each first.
std::vector<size_t> ArrangementsAt(const Stage& room, const Exploration& ex, int depth) {
  std::unordered_set<uint64_t> seen;
  std::vector<size_t> found;
  for (size_t i = 0; i < ex.Keys.size() && ex.Depth[i] <= depth; ++i) {
    const uint64_t key = ex.Keys[i] & kBlocksMask;
    if (!seen.insert(key).second || ex.Depth[i] != depth) continue;
    bool onHole = false;
    for (int b = 0; b < kBlockCount; ++b) onHole = onHole || room.Hole[BlockAt(key, b)];
    if (!onHole) found.push_back(i);
  }
  return found;
}

// The holes must change the best solution: without them the same targets take fewer pushes.
bool HolesMatter(const Stage& stage, int pushes) {
  Stage open = stage;
  open.Hole.fill(0);
  return Solve(open, pushes - 1).MinPushes >= 0;
}

}  // namespace

namespace {

// Quick look at a best path before judging it: no block may start on more than one target, every
// block moves, no long runs in one direction; and how much blocks hold blocks along it.
struct PathLook {
  bool Sound = false;
  int Rank = 0;
};

PathLook LookAt(const Stage& room, const Exploration& ex, size_t state, uint64_t goal) {
  PathLook look;
  std::vector<int> blocks = room.Blocks;
  std::vector<uint8_t> moved(blocks.size(), 0);
  int onTarget = 0;
  for (const int b : blocks) {
    for (int i = 0; i < kBlockCount; ++i) onTarget += BlockAt(goal, i) == b ? 1 : 0;
  }
  int run = 0, lastDir = -1, longest = 0, blockHolds = 0;
  std::unordered_set<int> used(blocks.begin(), blocks.end());
  for (const size_t at : PathTo(ex, state)) {
    const int dir = ex.Via[at].Dir;
    const std::vector<int> next = PushedBlocks(room, blocks, ex.Via[at]);
    run = dir == lastDir ? run + 1 : 1;
    lastDir = dir;
    longest = std::max(longest, run);
    bool byBlock = false;
    for (size_t b = 0; b < blocks.size(); ++b) {
      if (next[b] != blocks[b]) {
        moved[b] = 1;
        continue;
      }
      byBlock |= std::find(blocks.begin(), blocks.end(), blocks[b] + kDirStep[dir]) != blocks.end();
    }
    blockHolds += byBlock;
    used.insert(CellAt(ex.Via[at].X, ex.Via[at].Y));
    blocks = next;
    used.insert(blocks.begin(), blocks.end());
  }
  const bool allMove = std::count(moved.begin(), moved.end(), 1) == kBlockCount;
  look.Sound = allMove && onTarget <= kMostStartOnTarget && longest <= kLongestRun;
  // Blocks holding blocks first (one or two such pushes are enough), then the cells the blocks
  // cross and the player pushes from: a solution that uses more of the room.
  look.Rank = std::min(blockHolds, 2) * 100 + int(used.size());
  return look;
}

// Walls the cells the solution never uses, farthest from it first, until it uses `share` of the
// room or the room would shrink below `least` cells or its span below the least span.
// Cells cut off from the start by a new wall go to wall too.
Stage Trim(const Stage& stage, const std::string& steps, double share, int least) {
  const std::vector<uint8_t> touched = TouchedCells(stage, steps);
  std::vector<int> distance(kPadCells, -1);
  std::vector<int> queue;
  for (int cell = 0; cell < kPadCells; ++cell) {
    if (touched[cell]) {
      distance[cell] = 0;
      queue.push_back(cell);
    }
  }
  for (size_t at = 0; at < queue.size(); ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = queue[at] + kDirStep[d];
      if (stage.Wall[next] || distance[next] >= 0) continue;
      distance[next] = distance[queue[at]] + 1;
      queue.push_back(next);
    }
  }
  std::vector<int> order(queue.rbegin(), queue.rend());
  int used = 0;
  for (const uint8_t t : touched) used += t;
  Stage t = stage;
  int cells = MeasureRoom(t).Cells;
  for (const int cell : order) {
    if (distance[cell] == 0 || double(used) >= share * cells) break;
    if (t.Wall[cell]) continue;
    Stage next = t;
    next.Wall[cell] = 1;
    next.Hole[cell] = 0;
    const std::vector<uint8_t> region = RegionCells(next);
    for (int c = 0; c < kPadCells; ++c) {
      if (!next.Wall[c] && !region[c]) next.Wall[c] = 1, next.Hole[c] = 0;
    }
    const RoomFigures f = MeasureRoom(next);
    if (f.Cells < least || f.Columns < kMinColumns || f.Rows < kMinRows) continue;
    t = next;
    cells = f.Cells;
  }
  return t;
}

// The walking of a best path's certificate, which trimming keeps or shortens.
bool WalksLittle(const Stage& stage, const std::vector<PushStep>& best) {
  const SolutionFigures w = MeasureSolution(stage, SolutionSteps(stage, best));
  return w.LongestWalk <= kLongestWalk && w.StepsPerPush() <= kMostStepsPerPush;
}

// Whether a judged stage keeps every promise of the set for its plan.
bool Conforms(const StagePlan& plan, const Candidate& c) {
  if (c.M.Pushes != plan.Pushes || !Acceptable(plan, c.M)) return false;
  if (plan.Holes && !HolesMatter(c.Stage, plan.Pushes)) return false;
  const SolutionFigures& w = c.Walk;
  if (!w.Replays || w.StartOnTarget > kMostStartOnTarget || w.IdleBlocks > 0 ||
      w.LongestRun > kLongestRun || w.LongestWalk > kLongestWalk ||
      w.StepsPerPush() > kMostStepsPerPush || w.TouchedShare < plan.LeastShare ||
      w.TouchedShare > plan.MostShare) {
    return false;
  }
  if (plan.BlocksHoldBlocks && w.BlockHolds == 0) return false;
  return !plan.PlayerMatters || c.WithoutPlayer >= 0;
}

// Trims the stage around its best solution and proves the trimmed stage: the same least pushes,
// and every promise of the set kept. The result lands in `out`.
bool Finalise(const StagePlan& plan, const Stage& stage, const std::vector<PushStep>& best,
              Candidate& out) {
  const int allowance = plan.Pushes + plan.Spare;
  const Stage trimmed = Trim(stage, SolutionSteps(stage, best), plan.TrimToShare, plan.LeastCells);
  if (!JudgeStage(trimmed, allowance, out) || !Conforms(plan, out)) return false;
  out.Style = plan.Style;
  return true;
}

}  // namespace

bool Review(StagePlan plan, const Stage& stage, int allowance, RoomStyle style, Candidate& out) {
  if (!JudgeStage(stage, allowance, out)) return false;
  out.Style = style;
  // A stage made on a retry, a push longer or shorter than its plan, keeps its length.
  plan.Pushes = out.M.Pushes;
  return Conforms(plan, out);
}

bool TryRoom(Random& rng, const StagePlan& plan, Candidate& out, size_t& states) {
  Stage room;
  if (!MakeRoom(rng, plan, room)) return false;
  const int allowance = plan.Pushes + plan.Spare;
  Graph g;
  g.Ex = ExploreAll(room, allowance, true);
  states += g.Ex.Keys.size();
  if (!g.Ex.Complete) return false;
  std::vector<size_t> found = ArrangementsAt(room, g.Ex, plan.Pushes);
  if (found.empty()) return false;
  // Look at an even spread of them, and judge in full the sound ones whose best path holds most
  // blocks back by blocks.
  std::vector<std::pair<int, size_t>> ranked;
  const size_t stride = std::max<size_t>(1, found.size() / kArrangementsLooked);
  for (size_t i = 0; i < found.size(); i += stride) {
    const PathLook look = LookAt(room, g.Ex, found[i], g.Ex.Keys[found[i]] & kBlocksMask);
    if (look.Sound) ranked.emplace_back(look.Rank, found[i]);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  Index(g);
  bool any = false;
  for (size_t r = 0; r < ranked.size() && r < kArrangementsJudged; ++r) {
    const uint64_t goal = g.Ex.Keys[ranked[r].second] & kBlocksMask;
    const Stage stage = WithTargets(room, goal);
    const std::vector<PushStep> best = BestPushes(g.Ex, ranked[r].second);
    if (!WalksLittle(stage, best)) continue;
    Measure m;
    if (!Judge(stage, g, goal, allowance, m) || !Acceptable(plan, m)) continue;
    if (plan.Holes && !HolesMatter(stage, plan.Pushes)) continue;
    Candidate c;
    if (!Finalise(plan, stage, best, c)) continue;
    if (any && c.M.Score <= out.M.Score) continue;
    out = c;
    any = true;
  }
  return any;
}

bool JudgeStage(const Stage& stage, int allowance, Candidate& out) {
  Graph g;
  g.Ex = ExploreAll(stage, allowance, false);
  Index(g);
  out.Stage = stage;
  out.Allowance = allowance;
  const uint64_t goal = BlocksKey(stage.Targets);
  if (!Judge(stage, g, goal, allowance, out.M)) return false;
  out.Best = BestPushes(g.Ex, FirstAt(g.Ex, goal));
  out.Walk = MeasureSolution(stage, SolutionSteps(stage, out.Best));
  out.WithoutPlayer = LeastPushesWithoutPlayer(stage, out.M.Pushes - 1);
  return true;
}

bool JudgeKeptStage(const Stage& stage, int allowance, Candidate& out) {
  SearchLimits limits;
  limits.MaxPushes = allowance;
  const Exploration ex = Explore(stage, limits);
  if (ex.GoalIndex < 0) return false;
  out = Candidate{};
  out.Stage = stage;
  out.Allowance = allowance;
  out.Style = RoomStyle::Chambers;
  out.M.Pushes = ex.Depth[size_t(ex.GoalIndex)];
  out.M.Visited = size_t(ex.GoalIndex) + 1;
  out.M.Reachable = ex.Keys.size();
  out.M.BestWays = 1;
  out.M.Score = std::log2(double(out.M.Visited));
  out.Best = BestPushes(ex, size_t(ex.GoalIndex));
  out.Walk = MeasureSolution(stage, SolutionSteps(stage, out.Best));
  out.WithoutPlayer = LeastPushesWithoutPlayer(stage, out.M.Pushes - 1);
  return true;
}
