// What one update's share of the stuck check costs: the time of one Step with play's budget of
// states, on positions whose searches run long, so the budget can be set well under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "MyGame.h"
#include "layout.h"
#include "moves.h"
#include "search.h"
#include "stages/stage_table.h"
#include "dead_end.h"

namespace {

// Stage 0 after a push that loses it, with pushes left from 4 (decided in a few updates) to the
// largest allowance (a search that runs until its table is full): every update's share is timed,
// restarting the search whenever it has decided.
void BM_StuckCheckUpdate(benchmark::State& state) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[0].Layout, stage, nullptr);
  // Pushing the block at (13, 11) right from (12, 11).
  stage.Blocks = Rules::MoveBlocks(stage, stage.Blocks, 1);
  stage.Player = Rules::CellAt(13, 11);
  const int pushes = int(state.range(0));
  auto check = std::make_unique<Rules::DeadEndCheck>();
  check->Start(stage, pushes);
  int searches = 1;
  for (auto _ : state) {
    if (check->Step(MyGame::kStuckStatesPerUpdate) != Rules::DeadEndCheck::Verdict::Searching) {
      state.PauseTiming();
      check->Start(stage, pushes);
      ++searches;
      state.ResumeTiming();
    }
  }
  state.counters["searches"] = searches;
}
BENCHMARK(BM_StuckCheckUpdate)->Arg(4)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

// The update of a push or undo, which starts a search (clearing its table) and runs its first share.
void BM_StuckCheckFirstUpdate(benchmark::State& state) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[0].Layout, stage, nullptr);
  stage.Blocks = Rules::MoveBlocks(stage, stage.Blocks, 1);
  stage.Player = Rules::CellAt(13, 11);
  auto check = std::make_unique<Rules::DeadEndCheck>();
  for (auto _ : state) {
    check->Start(stage, int(state.range(0)));
    benchmark::DoNotOptimize(check->Step(MyGame::kStuckStatesPerUpdate));
  }
}
BENCHMARK(BM_StuckCheckFirstUpdate)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
