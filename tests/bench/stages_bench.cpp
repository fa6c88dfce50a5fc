// The least-push proof of the stage set, the search without the player, and the solver's raw
// speed. The stage-set test replays the certificates; this measures what proving them least
// costs: a breadth-first search of every stage to its allowance, whose first solution must have
// the certificate's push count.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "solution_steps.h"
#include "stages/stage_table.h"
#include "certificates.h"
#include "ideas.h"
#include "layout.h"
#include "moves.h"
#include "search.h"
#include "stage_figures.h"

namespace {

Rules::Stage Decoded(int s) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[s].Layout, stage, nullptr);
  return stage;
}

// Pushes of each certificate: a step into a block is a push.
std::map<int, int> CertificatePushes() {
  std::ifstream in(STAGE_CERTIFICATES);
  std::ostringstream text;
  text << in.rdbuf();
  std::map<int, int> pushes;
  for (const auto& [s, steps] : Rules::ReadCertificates(text.str())) {
    if (s >= 0 && s < kStageCount) pushes[s] = Rules::CertificatePushes(Decoded(s), steps);
  }
  return pushes;
}

// Proves every stage: the search to the allowance finds no solution shorter than the
// certificate. "unproven" counts stages where it does, or finds none.
void BM_ProveWholeTable(benchmark::State& state) {
  const std::map<int, int> certified = CertificatePushes();
  double states = 0;
  int unproven = 0;
  for (auto _ : state) {
    for (int s = 0; s < kStageCount; ++s) {
      const Rules::Solution solution =
          Rules::Solve(Decoded(s), kStageTable[s].Allowance);
      states += double(solution.StatesVisited);
      const auto found = certified.find(s);
      unproven += found == certified.end() || found->second != solution.MinPushes ? 1 : 0;
    }
  }
  state.counters["stages"] = kStageCount;
  state.counters["unproven"] = unproven;
  state.counters["states"] = benchmark::Counter(states, benchmark::Counter::kAvgIterations);
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProveWholeTable)->Unit(benchmark::kSecond)->Iterations(1);

// The search with the player taken out, over every stage of the level grid: how long the
// stage-set test's check that the player matters costs, and in how many stages it holds.
void BM_SearchWithoutThePlayer(benchmark::State& state) {
  const std::map<int, int> certified = CertificatePushes();
  constexpr int kGridStages = 484;
  int mattering = 0;
  for (auto _ : state) {
    mattering = 0;
    for (int s = 0; s < kGridStages; ++s) {
      const int least = certified.count(s) ? certified.at(s) : 0;
      mattering += Rules::LeastPushesWithoutPlayer(Decoded(s), least - 1) >= 0 ? 1 : 0;
    }
  }
  state.counters["stages"] = kGridStages;
  state.counters["player_matters"] = mattering;
}
BENCHMARK(BM_SearchWithoutThePlayer)->Unit(benchmark::kMillisecond)->Iterations(1);

// A full search of one stage to a depth, every state kept: the solver's raw speed on stage 0's
// open room and on the table's last (hardest) stage of the level grid.
void BM_ExploreStage(benchmark::State& state) {
  const int s = int(state.range(0));
  Rules::SearchLimits limits;
  limits.MaxPushes = int(state.range(1));
  limits.StopAtGoal = false;
  const Rules::Stage stage = Decoded(s);
  double states = 0;
  for (auto _ : state) states += double(Rules::Explore(stage, limits).Keys.size());
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreStage)
    ->Args({0, 12})
    ->Args({0, 16})
    ->Args({483, 14})
    ->Unit(benchmark::kMillisecond);

// The ideas, only-safe pushes and search work of one stage at its allowance, as the stage editor
// asks for them while a stage is drawn (aimed at half a second): on stage 0, a typical stage and
// the grid's largest search.
void BM_StageIdeas(benchmark::State& state) {
  const int s = int(state.range(0));
  const Rules::Stage stage = Decoded(s);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Rules::StageIdeas(stage, kStageTable[s].Allowance).Difficulty);
  }
}
BENCHMARK(BM_StageIdeas)->Arg(0)->Arg(300)->Arg(435)->Unit(benchmark::kMillisecond);

// The whole grid's ideas and difficulty, as the figures report and the stage-set test read them.
void BM_StageIdeasOfTheGrid(benchmark::State& state) {
  constexpr int kGridStages = 484;
  for (auto _ : state) {
    for (int s = 0; s < kGridStages; ++s) {
      benchmark::DoNotOptimize(Rules::StageIdeas(Decoded(s), kStageTable[s].Allowance).Ideas);
    }
  }
}
BENCHMARK(BM_StageIdeasOfTheGrid)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
