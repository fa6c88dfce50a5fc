// What one proof of a level file's stage costs on the prover's worker, on built-in stages from the
// first to the last the grid reaches: the longest is the wait when another file is opened, or the
// game ends, in the middle of a proof.
#include <benchmark/benchmark.h>

#include "layout.h"
#include "level_prover.h"
#include "stages/stage_table.h"

namespace {

void BM_ProveBuiltInStage(benchmark::State& state) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[state.range(0)].Layout, stage, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(LevelProver::Prove(stage));
}
BENCHMARK(BM_ProveBuiltInStage)->Arg(0)->Arg(300)->Arg(483)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
