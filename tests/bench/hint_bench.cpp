// The search worker's answers where they take longest: a hint from the start of each of the 40
// stages whose best-solution search visits the most states, and the dead-end verdict on a trap
// position of each (the first push from the start that loses the stage). Each answer is timed
// from Post to the answer in the mailbox, as play sees it, and reported as median and worst.
// Beside them, one frame of play on the game thread with the worker idle and busy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "layout.h"
#include "search_worker.h"
#include "stages/stage_table.h"

namespace {

constexpr int kHardest = 40;

Rules::Stage Decoded(int s) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[s].Layout, stage, nullptr);
  return stage;
}

struct Hard {
  int Stage;
  Rules::Stage Trap;
  int TrapPushes;
};

// The hardest stages and a trap of each, found once: a stage without a losing first push is left
// out of the trap figures.
const std::vector<Hard>& HardestStages() {
  static const std::vector<Hard> hardest = [] {
    std::vector<std::pair<size_t, int>> effort;
    for (int s = 0; s < kStageCount; ++s) effort.push_back({Rules::Solve(Decoded(s), kStageTable[s].Allowance).StatesVisited, s});
    std::sort(effort.rbegin(), effort.rend());
    std::vector<Hard> found;
    for (int i = 0; i < kHardest; ++i) {
      const int s = effort[size_t(i)].second;
      const Rules::Stage start = Decoded(s);
      Rules::SearchLimits one;
      one.MaxPushes = 1;
      one.StopAtGoal = false;
      const Rules::Exploration ex = Rules::Explore(start, one);
      Hard hard{s, {}, -1};
      for (size_t at = 1; at < ex.Keys.size() && hard.TrapPushes < 0; ++at) {
        int blocks[Rules::kBlockCount] = {};
        int label = 0;
        Rules::UnpackKey(ex.Keys[at], blocks, label);
        if (label == Rules::kFallenLabel) continue;
        Rules::Stage trap = start;
        trap.Blocks.assign(blocks, blocks + Rules::kBlockCount);
        trap.Player = label;
        const int pushes = kStageTable[s].Allowance - 1;
        if (Rules::Solve(trap, pushes).MinPushes < 0) hard = {s, trap, pushes};
      }
      found.push_back(hard);
    }
    return found;
  }();
  return hardest;
}

// Seconds from Post to the first answer for the position.
double TimeToAnswer(SearchWorker& worker, const Rules::Stage& stage, int pushes, SearchWorker::Verdict* verdict) {
  const auto start = std::chrono::steady_clock::now();
  const uint32_t job = worker.Post({{stage, pushes}});
  SearchWorker::Answer answer;
  while (!(worker.Poll(answer) && answer.Job == job)) std::this_thread::sleep_for(std::chrono::microseconds(200));
  *verdict = answer.Now;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, std::vector<double> seconds, int wrong) {
  std::sort(seconds.begin(), seconds.end());
  state.counters["positions"] = double(seconds.size());
  state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
  state.counters["worst_s"] = seconds.empty() ? 0 : seconds.back();
  state.counters["wrong"] = wrong;
}

void BM_HintFromTheStart(benchmark::State& state) {
  const std::vector<Hard>& hardest = HardestStages();
  SearchWorker worker;
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    for (const Hard& h : hardest) {
      SearchWorker::Verdict verdict{};
      seconds.push_back(TimeToAnswer(worker, Decoded(h.Stage), kStageTable[h.Stage].Allowance, &verdict));
      wrong += verdict != SearchWorker::Verdict::Solvable;
    }
  }
  Report(state, seconds, wrong);
}
BENCHMARK(BM_HintFromTheStart)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_DeadEndFromATrap(benchmark::State& state) {
  const std::vector<Hard>& hardest = HardestStages();
  SearchWorker worker;
  std::vector<double> seconds;
  int wrong = 0;
  for (auto _ : state) {
    for (const Hard& h : hardest) {
      if (h.TrapPushes < 0) continue;
      SearchWorker::Verdict verdict{};
      seconds.push_back(TimeToAnswer(worker, h.Trap, h.TrapPushes, &verdict));
      wrong += verdict != SearchWorker::Verdict::Stuck;
    }
  }
  Report(state, seconds, wrong);
}
BENCHMARK(BM_DeadEndFromATrap)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();


// One frame of play on stage 0, with the worker idle (0) or busy solving the hardest stage over
// and over on another thread (1): the game thread only ever posts and polls.
void BM_PlayFrame(benchmark::State& state) {
  MyGame& game = ThisGame;
  game.ScreenW = 800;
  game.ScreenH = 600;
  game.FrameScale = 1;
  game.CurrentLevel = 1;
  game.GameMode = MyGame::kModeStartingLevel;
  game.LoadGame();
  SearchWorker busy;
  const Hard& hardest = HardestStages().front();
  const Rules::Stage stage = Decoded(hardest.Stage);
  const auto keepBusy = [&] { busy.Post({{stage, kStageTable[hardest.Stage].Allowance}}); };
  if (state.range(0) == 1) keepBusy();
  SearchWorker::Answer answer;
  for (auto _ : state) {
    ASys.DrawTo = 0;
    game.DoGame();
    state.PauseTiming();
    if (state.range(0) == 1 && busy.Poll(answer)) keepBusy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
