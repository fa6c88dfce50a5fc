// Certificate steps: between pushes the player walks the rules' shortest walk, so the steps are
// the same on every run.
#include "solution_steps.h"

#include "moves.h"

namespace Rules {

std::string SolutionSteps(const Stage& stage, const std::vector<PushStep>& pushes) {
  std::string steps;
  Stage now = stage;
  std::vector<int> walk;
  for (const PushStep& p : pushes) {
    if (!WalkPath(now, now.Player, CellAt(p.X, p.Y), walk)) return "";
    for (const int d : walk) steps.push_back(kStepLetters[d]);
    steps.push_back(kStepLetters[p.Dir]);
    now.Blocks = MoveBlocks(now, now.Blocks, p.Dir);
    now.Player = CellAt(p.X, p.Y) + kDirStep[p.Dir];
  }
  return steps;
}

}  // namespace Rules
