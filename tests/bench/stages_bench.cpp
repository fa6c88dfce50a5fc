// How long the solver takes to prove the whole stage set, and how many states it searches a
// second: the figures behind keeping the stage-set test short.
#include <benchmark/benchmark.h>

#include <string>

#include "MyGame.h"
#include "stagesolver.h"
#include "stages/stage_table.h"

namespace {

// Decodes and solves every stage within its allowance, then replays each solution's pushes
// through the game's own loader and Push, as the stage-set test does.
void BM_SolveAndVerifyAllStages(benchmark::State& state) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  double states = 0;
  int failures = 0;
  for (auto _ : state) {
    for (int s = 0; s < kStageCount; ++s) {
      StageSolver::Stage stage;
      StageSolver::DecodeStage(kStageTable[s].Layout, stage, nullptr);
      const StageSolver::Solution solution = StageSolver::Solve(stage, kStageTable[s].Allowance);
      states += double(solution.StatesVisited);
      game.GetLev(s, 0);
      for (const StageSolver::PushStep& p : solution.Pushes) {
        game.PlayerX = float(p.X);
        game.PlayerY = float(p.Y);
        game.Push(StageSolver::kDirX[p.Dir], StageSolver::kDirY[p.Dir]);
      }
      failures += solution.MinPushes < 0 ? 1 : 0;
    }
  }
  state.counters["stages"] = kStageCount;
  state.counters["failures"] = failures;
  state.counters["states"] = benchmark::Counter(states, benchmark::Counter::kAvgIterations);
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAndVerifyAllStages)->Unit(benchmark::kSecond)->Iterations(1);

// A full search of stage 0's space to 12 pushes, the solver's raw speed on a large open room.
void BM_ExploreStageZero(benchmark::State& state) {
  StageSolver::Stage stage;
  StageSolver::DecodeStage(kStageTable[0].Layout, stage, nullptr);
  StageSolver::SearchLimits limits;
  limits.MaxPushes = 12;
  limits.StopAtGoal = false;
  double states = 0;
  for (auto _ : state) {
    const StageSolver::Exploration ex = StageSolver::Explore(stage, limits);
    states += double(ex.Keys.size());
  }
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreStageZero)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
