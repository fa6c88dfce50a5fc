// The prover's worker: one stage at a time, each verdict published under the lock as it is
// found, so the level list fills in while the rest are still being searched.
#include "level_prover.h"

#include <algorithm>
#include <utility>

LevelProver::Result LevelProver::Prove(const Rules::Stage& stage, size_t maxStates, int maxPushes,
                                       const std::atomic<bool>* cancel) {
  // The search packs exactly four blocks; anything else is no stage and is left unsearched.
  if (stage.Blocks.size() != size_t(Rules::kBlockCount) || stage.Targets.size() != size_t(Rules::kBlockCount))
    return Result{Verdict::Undecided, -1};
  Rules::SearchLimits limits;
  limits.MaxPushes = maxPushes;
  limits.MaxStates = maxStates;
  limits.PruneByDistance = true;
  limits.Cancel = cancel;
  const Rules::Exploration ex = Rules::Explore(stage, limits);
  Result r;
  if (ex.GoalIndex >= 0) {
    r.State = Verdict::Solvable;
    r.LeastPushes = ex.Depth[size_t(ex.GoalIndex)];
  } else if (ex.Exhausted) {
    r.State = Verdict::Unsolvable;
  } else {
    // Cut by the push limit, every position within it was searched; cut by the state bound,
    // breadth first, every position of fewer pushes than the deepest one kept.
    r.State = Verdict::Undecided;
    r.NoneWithin = ex.Complete ? maxPushes : ex.Depth.empty() ? 0 : std::max(0, int(ex.Depth.back()) - 1);
  }
  return r;
}

void LevelProver::Start(std::vector<Rules::Stage> stages) {
  Stop();
  Stages = std::move(stages);
  {
    std::lock_guard<std::mutex> lock(Guard);
    Results.assign(Stages.size(), Result{});
  }
  Cancel = false;
  Finished = false;
  Worker = std::thread([this] { Run(); });
}

void LevelProver::Stop() {
  Cancel = true;
  if (Worker.joinable()) Worker.join();
  Finished = true;
}

void LevelProver::Wait() {
  if (Worker.joinable()) Worker.join();
}

void LevelProver::Run() {
  for (size_t i = 0; i < Stages.size() && !Cancel; ++i) {
    const Result r = Prove(Stages[i], kMaxStates, kMaxPushes, &Cancel);
    std::lock_guard<std::mutex> lock(Guard);
    Results[i] = r;
  }
  Finished = true;
}

LevelProver::Result LevelProver::ResultOf(int index) const {
  std::lock_guard<std::mutex> lock(Guard);
  if (index < 0 || size_t(index) >= Results.size()) return Result{};
  return Results[size_t(index)];
}

bool LevelProver::Done() const { return Finished; }
