// The rules that find each idea in a solution, the search that finds a stage's best solutions,
// its only-safe pushes and its search work, and the floor-purpose figure. Blocks keep their
// identity through a replay (MoveBlocks keeps their order), so "this block went and came back"
// can be read off a line of pushes.
#include "ideas.h"

#include <algorithm>
#include <cmath>

#include "moves.h"
#include "position.h"
#include "stage_figures.h"

namespace Rules {

namespace {

// Best solutions looked at before a stage's ideas are settled: enough to see whether an idea is
// avoidable without walking every one of a room's thousands of equal orders.
constexpr size_t kBestLinesLooked = 24;
// States a search may keep before the stage counts as too open to judge here.
constexpr size_t kStateCap = 3000000;
// A walk that goes this many steps further than it would through the blocks goes round them.
constexpr int kRoundExtraSteps = 4;
constexpr int kFar = 1 << 20;

struct IdeaText {
  const char* Name;
  const char* Sentence;
  int Weight;
};

constexpr IdeaText kIdeaTexts[kIdeaCount] = {
    {"pin", "A block against a wall stays put while the others move on.", 1},
    {"hold", "A block held by a block that sits against a wall stays put too.", 2},
    {"lever",
     "Push one way and straight back: the pinned block ends one cell over, the rest return.", 3},
    {"overshoot", "Let a block run past where it belongs, then bring it back.", 2},
    {"wrongway", "Push away from the goal first: it opens the way to the push you need.", 3},
    {"round",
     "The blocks stand in your way: walk all the way round them to push from the far side.", 1},
    {"holewalk", "You cannot step on a hole: take the long way round it.", 1},
    {"overhole", "Blocks roll over holes, but you cannot follow them across.", 1},
    {"revisit", "A block already on a target has to leave it again before the end.", 3},
    {"reach",
     "You cannot push from everywhere: where you can stand decides the order of pushes.", 2},
};

int Opposite(int dir) { return (dir + 2) % 4; }

// One push of a replayed line: the blocks before and after (same order), where the player stood
// before walking to it, and where the push starts.
struct Frame {
  std::vector<int> Before, After;
  int WalkFrom = 0;
  int Start = 0;
  int Dir = 0;
};

std::vector<Frame> ReplayLine(const Stage& stage, const std::vector<PushStep>& pushes) {
  std::vector<Frame> frames;
  std::vector<int> blocks = stage.Blocks;
  int player = stage.Player;
  for (const PushStep& p : pushes) {
    Frame f;
    f.Before = blocks;
    f.WalkFrom = player;
    f.Start = CellAt(p.X, p.Y);
    f.Dir = p.Dir;
    f.After = MoveBlocks(stage, blocks, p.Dir);
    frames.push_back(f);
    blocks = f.After;
    player = f.Start + kDirStep[p.Dir];
  }
  return frames;
}

bool Contains(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Steps of the shortest walk over open floor around the given blocks, or kFar.
int WalkLength(const Stage& board, const std::vector<int>& blocks, int from, int to) {
  Stage s = board;
  s.Blocks = blocks;
  std::vector<int> dirs;
  return WalkPath(s, from, to, dirs) ? int(dirs.size()) : kFar;
}

// Distances over every cell but wall, from one cell: the pushes a block needs at the least.
std::vector<int> BlockDistances(const Stage& stage, int from) {
  std::vector<int> far(kPadCells, kFar);
  std::vector<int> queue{from};
  far[from] = 0;
  for (size_t at = 0; at < queue.size(); ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = queue[at] + kDirStep[d];
      if (stage.Wall[next] || far[next] != kFar) continue;
      far[next] = far[queue[at]] + 1;
      queue.push_back(next);
    }
  }
  return far;
}

// ---------------------------------------------------------------------------------------------
// One rule an idea

bool AnyPush(const std::vector<Frame>& frames, bool (*shows)(const Stage&, const Frame&),
             const Stage& stage) {
  for (const Frame& f : frames) {
    if (shows(stage, f)) return true;
  }
  return false;
}

bool SomeBlockMoves(const Frame& f) { return f.Before != f.After; }

// A block stays with a wall right ahead of it while another block moves.
bool ShowsWallPin(const Stage& stage, const Frame& f) {
  for (size_t b = 0; b < f.Before.size(); ++b) {
    const bool held = f.After[b] == f.Before[b] && stage.Wall[f.Before[b] + kDirStep[f.Dir]];
    if (held) return SomeBlockMoves(f);
  }
  return false;
}

// A block stays with a block right ahead of it (which stays too) while another block moves.
bool ShowsBlockHold(const Stage&, const Frame& f) {
  for (size_t b = 0; b < f.Before.size(); ++b) {
    if (f.After[b] == f.Before[b] && Contains(f.Before, f.Before[b] + kDirStep[f.Dir])) return true;
  }
  return false;
}

// A block crosses or lands on a hole.
bool ShowsOverHole(const Stage& stage, const Frame& f) {
  for (size_t b = 0; b < f.After.size(); ++b) {
    if (f.After[b] != f.Before[b] && stage.Hole[f.After[b]]) return true;
  }
  return false;
}

// The walk to the push is kRoundExtraSteps longer than it would be through the blocks.
bool ShowsWalkRound(const Stage& stage, const Frame& f) {
  const int around = WalkLength(stage, f.Before, f.WalkFrom, f.Start);
  const int through = WalkLength(stage, {}, f.WalkFrom, f.Start);
  return around != kFar && around >= through + kRoundExtraSteps;
}

// The walk to the push would be shorter if the holes were floor.
bool ShowsHoleBarsWalk(const Stage& stage, const Frame& f) {
  Stage filled = stage;
  filled.Hole.fill(0);
  return WalkLength(filled, f.Before, f.WalkFrom, f.Start) <
         WalkLength(stage, f.Before, f.WalkFrom, f.Start);
}

// Two pushes in a row, one way and back: some block that moved is back where it was, and some
// block ends a cell over.
bool ShowsLever(const std::vector<Frame>& frames) {
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    const Frame& go = frames[i];
    const Frame& back = frames[i + 1];
    if (back.Dir != Opposite(go.Dir)) continue;
    bool returned = false, shifted = false;
    for (size_t b = 0; b < go.Before.size(); ++b) {
      returned |= back.After[b] == go.Before[b] && go.After[b] != go.Before[b];
      shifted |= back.After[b] != go.Before[b];
    }
    if (returned && shifted) return true;
  }
  return false;
}

// A block's own moves hold two or more in one direction followed at once by one back.
bool ShowsOvershoot(const std::vector<Frame>& frames) {
  const size_t blocks = frames.empty() ? 0 : frames[0].Before.size();
  for (size_t b = 0; b < blocks; ++b) {
    int run = 0, runDir = -1;
    for (const Frame& f : frames) {
      if (f.After[b] == f.Before[b]) continue;
      if (f.Dir == Opposite(runDir) && run >= 2) return true;
      run = f.Dir == runDir ? run + 1 : 1;
      runDir = f.Dir;
    }
  }
  return false;
}

// A push that takes the blocks further from where they end, after which the player reaches the
// next push's start, out of reach before it.
bool ShowsWrongWay(const Stage& stage, const std::vector<Frame>& frames) {
  if (frames.empty()) return false;
  const std::vector<int>& final = frames.back().After;
  std::vector<std::vector<int>> toFinal;
  for (const int cell : final) toFinal.push_back(BlockDistances(stage, cell));
  const auto total = [&](const std::vector<int>& blocks) {
    int sum = 0;
    for (size_t b = 0; b < blocks.size(); ++b) sum += toFinal[b][blocks[b]];
    return sum;
  };
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    const Frame& f = frames[i];
    if (total(f.After) <= total(f.Before)) continue;
    if (WalkLength(stage, f.Before, f.WalkFrom, frames[i + 1].Start) == kFar) return true;
  }
  return false;
}

// A block sits on a target through a push that moves other blocks, and later moves off it.
bool ShowsTargetRevisit(const Stage& stage, const std::vector<Frame>& frames) {
  const size_t blocks = frames.empty() ? 0 : frames[0].Before.size();
  for (size_t b = 0; b < blocks; ++b) {
    bool parked = false;
    for (const Frame& f : frames) {
      const int cell = f.Before[b];
      if (parked && f.After[b] != cell) return true;
      parked = stage.Target[cell] && f.After[b] == cell && SomeBlockMoves(f);
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

int IdeaCountOf(IdeaSet set) { return __builtin_popcount(set); }
const char* IdeaName(Idea idea) { return kIdeaTexts[int(idea)].Name; }
const char* IdeaSentence(Idea idea) { return kIdeaTexts[int(idea)].Sentence; }
int IdeaWeight(Idea idea) { return kIdeaTexts[int(idea)].Weight; }

std::string IdeaNames(IdeaSet set) {
  std::string names;
  for (int i = 0; i < kIdeaCount; ++i) {
    if (!HasIdea(set, Idea(i))) continue;
    if (!names.empty()) names += '+';
    names += kIdeaTexts[i].Name;
  }
  return names.empty() ? "-" : names;
}

bool ParseIdeaNames(const std::string& names, IdeaSet& set) {
  set = 0;
  if (names == "-") return true;
  size_t at = 0;
  while (at <= names.size()) {
    const size_t end = std::min(names.find('+', at), names.size());
    const std::string name = names.substr(at, end - at);
    int found = -1;
    for (int i = 0; i < kIdeaCount; ++i) found = name == kIdeaTexts[i].Name ? i : found;
    if (found < 0) return false;
    set |= IdeaBit(Idea(found));
    at = end + 1;
  }
  return true;
}

IdeaSet IdeasOfLine(const Stage& stage, const std::vector<PushStep>& pushes) {
  const std::vector<Frame> frames = ReplayLine(stage, pushes);
  IdeaSet set = 0;
  const auto note = [&](Idea idea, bool shown) { set |= shown ? IdeaBit(idea) : 0; };
  note(Idea::WallPin, AnyPush(frames, ShowsWallPin, stage));
  note(Idea::BlockHold, AnyPush(frames, ShowsBlockHold, stage));
  note(Idea::Lever, ShowsLever(frames));
  note(Idea::Overshoot, ShowsOvershoot(frames));
  note(Idea::WrongWay, ShowsWrongWay(stage, frames));
  note(Idea::WalkRound, AnyPush(frames, ShowsWalkRound, stage));
  note(Idea::HoleBarsWalk, AnyPush(frames, ShowsHoleBarsWalk, stage));
  note(Idea::OverHole, AnyPush(frames, ShowsOverHole, stage));
  note(Idea::TargetRevisit, ShowsTargetRevisit(stage, frames));
  return set;
}

double DifficultyOf(IdeaSet ideas, double onlySafeShare, double workPerPush) {
  double sum = 0;
  for (int i = 0; i < kIdeaCount; ++i) sum += HasIdea(ideas, Idea(i)) ? IdeaWeight(Idea(i)) : 0;
  return sum + 6.0 * onlySafeShare + 3.0 * std::log2(std::max(1.0, workPerPush));
}

// ---------------------------------------------------------------------------------------------
// The search behind a stage's ideas

namespace {

// Every state within the allowance that can still be solved in it, with every push between
// them, forwards and backwards, and each state's pushes still needed to solve it.
struct PushGraph {
  Exploration Ex;
  std::vector<uint32_t> OutStart;  // edges of state i: Ex.Edges[OutStart[i] .. OutStart[i+1])
  std::vector<int> ToGoal;
  int Least = -1;
};

PushGraph SearchGraph(const Stage& stage, int allowance) {
  PushGraph g;
  SearchLimits limits;
  limits.MaxPushes = allowance;
  limits.MaxStates = kStateCap;
  limits.StopAtGoal = false;
  limits.KeepEdges = true;
  limits.PruneByDistance = true;
  g.Ex = Explore(stage, limits);
  const Exploration& ex = g.Ex;
  const size_t n = ex.Keys.size();
  // Edges come out grouped by their source, in the order sources were expanded.
  g.OutStart.assign(n + 1, 0);
  for (const auto& e : ex.Edges) ++g.OutStart[e.first + 1];
  for (size_t i = 0; i < n; ++i) g.OutStart[i + 1] += g.OutStart[i];
  std::vector<uint32_t> backStart(n + 1, 0), back(ex.Edges.size());
  for (const auto& e : ex.Edges) ++backStart[e.second + 1];
  for (size_t i = 0; i < n; ++i) backStart[i + 1] += backStart[i];
  std::vector<uint32_t> fill(backStart.begin(), backStart.end() - 1);
  for (const auto& e : ex.Edges) back[fill[e.second]++] = e.first;
  const uint64_t goal = stage.Targets.size() == kBlockCount ? BlocksKey(stage.Targets) : 0;
  g.ToGoal.assign(n, kFar);
  std::vector<uint32_t> queue;
  for (size_t i = 0; i < n; ++i) {
    if ((ex.Keys[i] & kBlocksMask) != goal) continue;
    g.ToGoal[i] = 0;
    queue.push_back(uint32_t(i));
    if (g.Least < 0) g.Least = ex.Depth[i];
  }
  for (size_t q = 0; q < queue.size(); ++q) {
    const uint32_t s = queue[q];
    for (uint32_t r = backStart[s]; r < backStart[s + 1]; ++r) {
      if (g.ToGoal[back[r]] != kFar) continue;
      g.ToGoal[back[r]] = g.ToGoal[s] + 1;
      queue.push_back(back[r]);
    }
  }
  return g;
}

bool OnBestLine(const PushGraph& g, uint32_t state) {
  return g.Ex.Depth[state] + g.ToGoal[state] == g.Least;
}

// Up to kBestLinesLooked best solutions, each as the states it passes (start excluded).
void CollectLines(const PushGraph& g, uint32_t at, std::vector<uint32_t>& path,
                  std::vector<std::vector<uint32_t>>& lines) {
  if (lines.size() >= kBestLinesLooked) return;
  if (g.ToGoal[at] == 0) {
    lines.push_back(path);
    return;
  }
  for (uint32_t e = g.OutStart[at]; e < g.OutStart[at + 1]; ++e) {
    const uint32_t next = g.Ex.Edges[e].second;
    if (g.Ex.Depth[next] != g.Ex.Depth[at] + 1 || !OnBestLine(g, next)) continue;
    path.push_back(next);
    CollectLines(g, next, path, lines);
    path.pop_back();
  }
}

// The push that leads from one state to the next: its direction by the blocks, its start by
// the regions the player stands in before and after.
PushStep PushBetween(const Stage& stage, WalkRegion& ws, uint64_t fromKey, uint64_t toKey) {
  int blocks[kBlockCount] = {}, goal[kBlockCount] = {}, moved[kBlockCount] = {};
  int label = 0, toLabel = 0;
  UnpackKey(fromKey, blocks, label);
  UnpackKey(toKey, goal, toLabel);
  for (int dir = 0; dir < 4; ++dir) {
    const int step = kDirStep[dir];
    ws.MarkBlocks(blocks);
    ws.Flood(label);
    for (int b = 0; b < kBlockCount; ++b) {
      moved[b] = PushedTo(stage, [&](int cell) { return ws.HasBlock(cell); }, blocks[b], dir);
    }
    std::sort(moved, moved + kBlockCount);
    if (!std::equal(moved, moved + kBlockCount, goal)) continue;
    std::vector<int> starts;
    for (const int front : blocks) {
      const int behind = front + step;
      if (ws.Flooded(front - step) && !stage.Wall[behind] && !ws.HasBlock(behind)) {
        starts.push_back(front - step);
      }
    }
    ws.MarkBlocks(moved);
    for (const int start : starts) {
      const int landing = start + step;
      const bool fell = stage.Hole[landing] != 0;
      const bool lands = fell ? toLabel == kFallenLabel
                              : toLabel != kFallenLabel && ws.Flood(landing) == toLabel;
      if (lands) {
        return PushStep{CellX(start), CellY(start), dir};
      }
    }
  }
  return PushStep{};
}

std::vector<PushStep> PushesOf(const Stage& stage, const PushGraph& g,
                               const std::vector<uint32_t>& line) {
  WalkRegion ws(stage);
  std::vector<PushStep> pushes;
  uint32_t from = 0;
  for (const uint32_t to : line) {
    pushes.push_back(PushBetween(stage, ws, g.Ex.Keys[from], g.Ex.Keys[to]));
    from = to;
  }
  return pushes;
}

// Pushes of a best line at which, of two or more pushes on offer, only the line's own still
// solves the stage within the allowance.
int CountOnlySafe(const PushGraph& g, const std::vector<uint32_t>& line, int allowance) {
  int forced = 0;
  uint32_t at = 0;
  for (const uint32_t next : line) {
    std::vector<uint32_t> offered;
    int alive = 0;
    for (uint32_t e = g.OutStart[at]; e < g.OutStart[at + 1]; ++e) {
      const uint32_t child = g.Ex.Edges[e].second;
      if (std::find(offered.begin(), offered.end(), child) != offered.end()) continue;
      offered.push_back(child);
      alive += g.Ex.Depth[at] + 1 + g.ToGoal[child] <= allowance ? 1 : 0;
    }
    forced += offered.size() >= 2 && alive == 1 ? 1 : 0;
    at = next;
  }
  return forced;
}

}  // namespace

StageIdeasResult StageIdeas(const Stage& stage, int allowance) {
  StageIdeasResult r;
  SearchLimits plain;
  plain.MaxPushes = allowance;
  plain.MaxStates = kStateCap;
  const Exploration first = Explore(stage, plain);
  if (first.GoalIndex < 0) {
    r.Complete = first.Complete;
    return r;
  }
  r.Solved = true;
  r.LeastPushes = first.Depth[first.GoalIndex];
  r.Visited = size_t(first.GoalIndex) + 1;
  r.WorkPerPush = r.LeastPushes > 0 ? std::pow(double(r.Visited), 1.0 / r.LeastPushes) : 1;

  const PushGraph g = SearchGraph(stage, allowance);
  r.Complete = g.Ex.Complete;
  std::vector<std::vector<uint32_t>> lines;
  std::vector<uint32_t> path;
  if (g.Least == r.LeastPushes) CollectLines(g, 0, path, lines);
  r.Ideas = lines.empty() ? 0 : ~IdeaSet{0};
  for (const auto& line : lines) r.Ideas &= IdeasOfLine(stage, PushesOf(stage, g, line));
  r.BestLines = int(lines.size());
  if (!lines.empty()) {
    r.Best = PushesOf(stage, g, lines[0]);
    r.OnlySafe = CountOnlySafe(g, lines[0], allowance);
  }
  if (r.LeastPushes > 0 && LeastPushesWithoutPlayer(stage, r.LeastPushes - 1) >= 0) {
    r.Ideas |= IdeaBit(Idea::Reach);
  }
  r.OnlySafeShare = r.LeastPushes > 0 ? double(r.OnlySafe) / r.LeastPushes : 0;
  r.Difficulty = DifficultyOf(r.Ideas, r.OnlySafeShare, r.WorkPerPush);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Every cell has a purpose

double FloorWithPurpose(const Stage& stage, int allowance) {
  const PushGraph g = SearchGraph(stage, allowance);
  const std::vector<uint8_t> region = RegionCells(stage);
  std::vector<uint8_t> used(kPadCells, 0);
  used[stage.Player] = 1;
  const auto markBlocks = [&](uint64_t key) {
    int blocks[kBlockCount] = {}, label = 0;
    UnpackKey(key, blocks, label);
    for (const int b : blocks) used[b] = 1;
  };
  // Blocks and pushes of every solution within the allowance.
  WalkRegion ws(stage);
  for (const auto& [from, to] : g.Ex.Edges) {
    if (g.Ex.Depth[from] + 1 + g.ToGoal[to] > allowance) continue;
    markBlocks(g.Ex.Keys[from]);
    markBlocks(g.Ex.Keys[to]);
    const PushStep p = PushBetween(stage, ws, g.Ex.Keys[from], g.Ex.Keys[to]);
    used[CellAt(p.X, p.Y)] = 1;
    used[CellAt(p.X, p.Y) + kDirStep[p.Dir]] = 1;
  }
  // The walks of the best solutions, and where the traps on offer along them put blocks.
  std::vector<std::vector<uint32_t>> lines;
  std::vector<uint32_t> path;
  if (g.Least >= 0) CollectLines(g, 0, path, lines);
  for (const auto& line : lines) {
    Stage played = stage;
    for (const PushStep& p : PushesOf(stage, g, line)) {
      std::vector<int> dirs;
      WalkPath(played, played.Player, CellAt(p.X, p.Y), dirs);
      for (const int d : dirs) used[played.Player += kDirStep[d]] = 1;
      played = Play(StartPosition(played), p.Dir).After.Board;
    }
    uint32_t at = 0;
    for (const uint32_t next : line) {
      for (uint32_t e = g.OutStart[at]; e < g.OutStart[at + 1]; ++e) {
        const uint32_t child = g.Ex.Edges[e].second;
        if (g.Ex.Depth[at] + 1 + g.ToGoal[child] > allowance) markBlocks(g.Ex.Keys[child]);
      }
      at = next;
    }
  }
  int floor = 0, purposeful = 0;
  for (int cell = 0; cell < kPadCells; ++cell) {
    if (!region[cell] || stage.Hole[cell]) continue;
    ++floor;
    bool purpose = used[cell] != 0;
    if (!purpose && g.Least > 0) {
      Stage walled = stage;
      walled.Wall[cell] = 1;
      purpose = Solve(walled, g.Least - 1).MinPushes >= 0;
    }
    purposeful += purpose ? 1 : 0;
  }
  return floor > 0 ? double(purposeful) / floor : 0;
}

}  // namespace Rules
