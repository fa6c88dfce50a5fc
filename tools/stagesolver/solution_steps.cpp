// Certificate steps: between pushes the player walks a shortest path over cells that are neither
// wall, hole nor block, trying directions in the order U, R, D, L, so the steps are the same on
// every run.
#include "solution_steps.h"

#include <algorithm>

namespace StageSolver {

namespace {

bool WalkTo(const Stage& stage, const std::vector<int>& blocks, int from, int to,
            std::string& steps) {
  std::vector<int> cameBy(kPadCells, -1);
  std::vector<int> queue{from};
  cameBy[from] = 4;
  for (size_t at = 0; at < queue.size() && cameBy[to] < 0; ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = queue[at] + kDirStep[d];
      if (cameBy[next] >= 0 || stage.Wall[next] || stage.Hole[next]) continue;
      if (std::find(blocks.begin(), blocks.end(), next) != blocks.end()) continue;
      cameBy[next] = d;
      queue.push_back(next);
    }
  }
  if (cameBy[to] < 0) return false;
  std::string path;
  for (int cell = to; cell != from; cell -= kDirStep[cameBy[cell]]) {
    path.push_back(kStepLetters[cameBy[cell]]);
  }
  steps.append(path.rbegin(), path.rend());
  return true;
}

}  // namespace

std::string SolutionSteps(const Stage& stage, const std::vector<PushStep>& pushes) {
  std::string steps;
  std::vector<int> blocks = stage.Blocks;
  int player = stage.Player;
  for (const PushStep& p : pushes) {
    if (!WalkTo(stage, blocks, player, CellAt(p.X, p.Y), steps)) return "";
    steps.push_back(kStepLetters[p.Dir]);
    blocks = MoveBlocks(stage, blocks, p.Dir);
    player = CellAt(p.X, p.Y) + kDirStep[p.Dir];
  }
  return steps;
}

}  // namespace StageSolver
