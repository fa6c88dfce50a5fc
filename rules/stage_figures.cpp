// Room figures of a stage: region size and span, corridors, alcoves and pillars, and the mirror
// key. Plain flood fills over the padded grid; the region counts holes, since the room is what a
// player sees, even where a hole bars the way.
#include "stage_figures.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "moves.h"
#include "position.h"
#include "search.h"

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

std::vector<uint8_t> RegionCells(const Stage& stage) {
  return FloodFrom(stage.Player, [&](int c) { return OnBoardCell(c) && !stage.Wall[c]; });
}

RoomFigures MeasureRoom(const Stage& stage) {
  RoomFigures f;
  const std::vector<uint8_t> region = RegionCells(stage);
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

namespace {

// One step of a replay: where the player now stands and, for a push, the blocks before and after
// it (both empty for a walking step).
struct PlayedStep {
  int Player = 0;
  int Dir = 0;
  std::vector<int> Before, After;
};

// Replays steps by the turns of play, calling onStep for each. False when a step is blocked or
// falls; `played` holds the stage where the replay stopped.
template <typename OnStep>
bool ReplaySteps(const Stage& stage, const std::string& steps, Stage& played, OnStep onStep) {
  Position now = StartPosition(stage);
  bool replays = true;
  for (const char c : steps) {
    const int dir = StepDir(c);
    const Turn turn = dir < 0 ? Turn{} : Play(now, dir);
    replays = dir >= 0 && turn.What != Outcome::Blocked && turn.What != Outcome::Fell;
    if (!replays) break;
    PlayedStep step;
    step.Dir = dir;
    step.Player = turn.After.Board.Player;
    if (turn.Pushed) {
      step.Before = now.Board.Blocks;
      step.After = turn.After.Board.Blocks;
    }
    now = turn.After;
    onStep(step);
  }
  played = now.Board;
  return replays;
}

}  // namespace

std::vector<uint8_t> TouchedCells(const Stage& stage, const std::string& steps) {
  std::vector<uint8_t> touched(kPadCells, 0);
  touched[stage.Player] = 1;
  for (const int b : stage.Blocks) touched[b] = 1;
  Stage played;
  ReplaySteps(stage, steps, played, [&](const PlayedStep& s) {
    touched[s.Player] = 1;
    for (const int b : s.After) touched[b] = 1;
  });
  return touched;
}

SolutionFigures MeasureSolution(const Stage& stage, const std::string& steps) {
  SolutionFigures f;
  if (stage.Blocks.size() != kBlockCount || stage.Targets.size() != kBlockCount) return f;
  for (const int b : stage.Blocks) f.StartOnTarget += stage.Target[b];
  std::vector<uint8_t> moves(kBlockCount, 0);
  int walk = 0, run = 0, lastDir = -1;
  Stage played;
  const bool replays = ReplaySteps(stage, steps, played, [&](const PlayedStep& s) {
    ++f.Steps;
    if (s.After.empty()) {
      ++walk;
      return;
    }
    ++f.Pushes;
    f.LongestWalk = std::max(f.LongestWalk, walk);
    walk = 0;
    run = s.Dir == lastDir ? run + 1 : 1;
    lastDir = s.Dir;
    f.LongestRun = std::max(f.LongestRun, run);
    bool heldByBlock = false;
    for (size_t b = 0; b < s.Before.size(); ++b) {
      if (s.After[b] != s.Before[b]) {
        moves[b] = 1;
        continue;
      }
      const int ahead = s.Before[b] + kDirStep[s.Dir];
      heldByBlock |= std::find(s.Before.begin(), s.Before.end(), ahead) != s.Before.end();
    }
    f.BlockHolds += heldByBlock ? 1 : 0;
  });
  for (const uint8_t m : moves) f.IdleBlocks += m ? 0 : 1;
  f.Replays = replays && Solved(played);
  // Only cells of the player's region count: a block walled in elsewhere is not the room's use.
  const std::vector<uint8_t> touched = TouchedCells(stage, steps);
  const std::vector<uint8_t> region = RegionCells(stage);
  for (int cell = 0; cell < kPadCells; ++cell) f.Touched += touched[cell] & region[cell];
  const RoomFigures room = MeasureRoom(stage);
  f.TouchedShare = room.Cells > 0 ? double(f.Touched) / room.Cells : 0;
  return f;
}

int LeastPushesWithoutPlayer(const Stage& stage, int maxPushes) {
  if (stage.Blocks.size() != kBlockCount || stage.Targets.size() != kBlockCount) return -1;
  // A push moves a block one cell at most, so a block still needs at least its distance to the
  // nearest target (over any cell but wall): arrangements that cannot make it in the pushes left
  // are not searched, which keeps the answer and spares most of the search.
  std::vector<int> far(kPadCells, maxPushes + 1);
  std::vector<int> queue(stage.Targets.begin(), stage.Targets.end());
  for (const int t : queue) far[t] = 0;
  for (size_t at = 0; at < queue.size(); ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = queue[at] + kDirStep[d];
      if (stage.Wall[next] || far[next] <= far[queue[at]] + 1) continue;
      far[next] = far[queue[at]] + 1;
      queue.push_back(next);
    }
  }
  const auto needed = [&](const std::vector<int>& blocks) {
    int most = 0;
    for (const int b : blocks) most = std::max(most, far[b]);
    return most;
  };
  const uint64_t goal = BlocksKey(stage.Targets);
  std::vector<std::vector<int>> level{stage.Blocks};
  std::unordered_set<uint64_t> seen{BlocksKey(stage.Blocks)};
  for (int depth = 0; depth <= maxPushes; ++depth) {
    std::vector<std::vector<int>> next;
    for (const std::vector<int>& blocks : level) {
      if (BlocksKey(blocks) == goal) return depth;
      if (depth == maxPushes) continue;
      for (int dir = 0; dir < 4; ++dir) {
        std::vector<int> moved = MoveBlocks(stage, blocks, dir);
        if (moved == blocks || depth + 1 + needed(moved) > maxPushes) continue;
        if (seen.insert(BlocksKey(moved)).second) next.push_back(moved);
      }
    }
    level.swap(next);
  }
  return -1;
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
