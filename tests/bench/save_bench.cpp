// How long saving and loading take: whole 60-step saves back to back and paced like the game
// (one step per 16 ms update), with the slowest single step (the one a frame would feel) and
// the 99th percentile; paced saves over an oversized old save file; the start-up load of both
// files; and the cost of journalling one solve (an append flushed to the disk, in the frame of
// the solve) and its bytes. Run it on a real disk (TMPDIR): on a memory file system the flushes cost nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "../unit/temp_folder.h"
#include "MyGame.h"
#include "ScoreProtocol.h"

namespace {

// An old save file the size of the one that made a single step take seconds.
constexpr off_t kBigOldFileBytes = 400LL << 20;
constexpr auto kUpdatePeriod = std::chrono::milliseconds(16);

void Prepare(MyGame& game, const TempFolder& dir) {
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", dir.Path.c_str());
  game.GameNum = ScoreProtocol::kGameNumber;
  game.SetTitle("Plintor 2");
  for (int i = 0; i < MyGame::kProgressInts; i++) game.ProgressTable[i] = i % 9;
}

// Runs one whole save, `pause` apart between steps; adds each step's time in microseconds.
void TimedSave(MyGame& game, std::chrono::milliseconds pause, std::vector<double>& steps) {
  game.Save();
  while (game.SavePending != 0) {
    const auto start = std::chrono::steady_clock::now();
    game.SaveBit();
    steps.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    std::this_thread::sleep_for(pause);
  }
}

void ReportSteps(benchmark::State& state, std::vector<double>& steps) {
  if (steps.empty()) return;
  std::sort(steps.begin(), steps.end());
  state.counters["worst_step_us"] = steps.back();
  state.counters["p99_step_us"] = steps[steps.size() * 99 / 100];
  state.counters["median_step_us"] = steps[steps.size() / 2];
}

void BM_WholeSave(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  std::vector<double> steps;
  for (auto _ : state) TimedSave(game, std::chrono::milliseconds(0), steps);
  ReportSteps(state, steps);
}
BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond);

// As in the game: the disk flushes between updates, while nothing waits for them.
void BM_PacedSave(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  std::vector<double> steps;
  for (auto _ : state) TimedSave(game, kUpdatePeriod, steps);
  ReportSteps(state, steps);
}
BENCHMARK(BM_PacedSave)->Unit(benchmark::kMillisecond)->Iterations(20);

// The old file is sparse, so making it costs nothing; copying all of it would not.
void BM_SaveOverBigOldFile(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  const std::string saveFile = dir / game.SaveFileName();
  std::vector<double> steps;
  for (auto _ : state) {
    state.PauseTiming();
    WriteWholeFile(saveFile, "");
    if (truncate(saveFile.c_str(), kBigOldFileBytes) != 0) state.SkipWithError("truncate");
    state.ResumeTiming();
    TimedSave(game, kUpdatePeriod, steps);
  }
  ReportSteps(state, steps);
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

// A fresh journal each time costs its folder's sync too; later solves only append.
void BM_JournalSolve(benchmark::State& state) {
  TempFolder dir;
  MyGame& game = ThisGame;
  Prepare(game, dir);
  game.Writer = 1;
  for (auto _ : state) game.JournalSolve(1, 1, 0, 5, 0);
  state.counters["bytes_per_solve"] =
      double(ReadWholeFile(dir / game.JournalFileName()).size()) / double(state.iterations());
}
BENCHMARK(BM_JournalSolve)->Unit(benchmark::kMicrosecond)->Iterations(200);

BENCHMARK_MAIN();
