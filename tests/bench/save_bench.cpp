// How long saving and loading take: a whole 60-step save (with the slowest single step, the one
// a frame would feel) and the start-up load of both files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "../unit/temp_folder.h"
#include "MyGame.h"
#include "ScoreProtocol.h"

namespace {

void Prepare(MyGame& game, const TempFolder& dir) {
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", dir.Path.c_str());
  game.GameNum = ScoreProtocol::kGameNumber;
  game.SetTitle("Plintor 2");
  for (int i = 0; i < MyGame::kProgressInts; i++) game.ProgressTable[i] = i % 9;
}

void BM_WholeSave(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  double worst = 0;
  for (auto _ : state) {
    game.Save();
    while (game.SavePending != 0) {
      const auto start = std::chrono::steady_clock::now();
      game.SaveBit();
      const double took =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count();
      if (took > worst) worst = took;
    }
  }
  state.counters["worst_step_us"] = worst;
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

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
