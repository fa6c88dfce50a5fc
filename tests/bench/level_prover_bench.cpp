// What one proof of a level file's stage costs on the prover's worker: a built-in stage (solved
// well within the bound) and an open room whose search runs into the state bound, the longest a
// proof can take. The second is the wait when another file is opened, or the game ends, mid-proof.
#include <benchmark/benchmark.h>

#include <string>

#include "layout.h"
#include "level_prover.h"
#include "stages/stage_table.h"
#include "text_levels.h"

namespace {

void BM_ProveBuiltInStage(benchmark::State& state) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[state.range(0)].Layout, stage, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(LevelProver::Prove(stage));
}
BENCHMARK(BM_ProveBuiltInStage)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

// A 23 x 18 room with nothing in it but the blocks, the targets and the player.
void BM_ProveOpenRoom(benchmark::State& state) {
  std::string text = std::string(25, '#') + "\n";
  for (int y = 1; y < 19; ++y) {
    std::string row = "#" + std::string(23, ' ') + "#";
    if (y == 3) row[3] = row[21] = '$';
    if (y == 15) row[3] = row[21] = '$';
    if (y == 9) row[8] = row[10] = row[14] = row[16] = '.';
    if (y == 10) row[12] = '@';
    text += row + "\n";
  }
  text += std::string(25, '#') + "\n";
  const Rules::TextLevel level = Rules::ParseTextLevels(text).at(0);
  const Rules::Stage stage = Rules::StageFromCells(level.Cells, level.PlayerX, level.PlayerY);
  LevelProver::Result r;
  for (auto _ : state) r = LevelProver::Prove(stage);
  state.counters["least"] = r.LeastPushes;
  state.counters["undecided"] = r.State == LevelProver::Verdict::Undecided;
}
BENCHMARK(BM_ProveOpenRoom)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
