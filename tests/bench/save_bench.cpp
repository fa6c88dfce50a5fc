// How long saving and loading take: a whole 60-step save with the slowest single step (the one
// a frame would feel), the same over an oversized old save file, and the start-up load of both
// files. Run it on a real disk (TMPDIR): on a memory file system the flushes cost nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "../unit/temp_folder.h"
#include "MyGame.h"
#include "ScoreProtocol.h"

namespace {

// An old save file the size of the one that made a single step take seconds.
constexpr off_t kBigOldFileBytes = 400LL << 20;

void Prepare(MyGame& game, const TempFolder& dir) {
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", dir.Path.c_str());
  game.GameNum = ScoreProtocol::kGameNumber;
  game.SetTitle("Plintor 2");
  for (int i = 0; i < MyGame::kProgressInts; i++) game.ProgressTable[i] = i % 9;
}

// Runs one whole save; returns its slowest step in microseconds.
double TimedSave(MyGame& game) {
  double worst = 0;
  game.Save();
  while (game.SavePending != 0) {
    const auto start = std::chrono::steady_clock::now();
    game.SaveBit();
    const double took =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    if (took > worst) worst = took;
  }
  return worst;
}

void BM_WholeSave(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  double worst = 0;
  for (auto _ : state) worst = std::max(worst, TimedSave(game));
  state.counters["worst_step_us"] = worst;
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

// The old file is sparse, so making it costs nothing; copying all of it would not.
void BM_SaveOverBigOldFile(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  const std::string saveFile = dir / game.SaveFileName();
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (truncate(saveFile.c_str(), kBigOldFileBytes) != 0) {
      WriteWholeFile(saveFile, "");
      if (truncate(saveFile.c_str(), kBigOldFileBytes) != 0) state.SkipWithError("truncate");
    }
    state.ResumeTiming();
    worst = std::max(worst, TimedSave(game));
  }
  state.counters["worst_step_us"] = worst;
}
BENCHMARK(BM_SaveOverBigOldFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Load(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  game.Save();
  while (game.SavePending != 0) game.SaveBit();
  for (auto _ : state) game.Load();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
