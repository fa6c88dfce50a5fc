// The stage editor's verdict where it takes longest: each of the 40 stages whose best-solution
// search visits the most states, copied into the editor and edited one cell at a time (a floor
// cell walled, then the next one instead), timed from the edit to the verdict in the editor's
// mailbox, and reported as median and worst; the processor time of the same spans (all threads)
// says what the edits cost on a machine that other work does not share. Beside them, one frame of the editor on the game
// thread with the prover idle, and with every frame bringing a new edit to prove.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "MyGame.h"
#include "TOLVSys.h"
#include "draft_prover.h"
#include "layout.h"
#include "stages/stage_table.h"

namespace {

using Piece = StageDraft::Piece;

constexpr int kHardest = 40;
constexpr int kEditsPerStage = 5;

StageDraft Copied(int s) {
  StageDraft draft;
  draft.StartFromCells(Rules::ExpandLayout(kStageTable[s].Layout), Rules::kStartX, Rules::kStartY);
  return draft;
}

Rules::Stage StageOf(const StageDraft& draft) {
  Rules::Stage stage;
  draft.ToStage(stage, nullptr);
  return stage;
}

const std::vector<int>& HardestStages() {
  static const std::vector<int> hardest = [] {
    std::vector<std::pair<size_t, int>> effort;
    for (int s = 0; s < kStageCount; ++s)
      effort.push_back({Rules::Solve(StageOf(Copied(s)), kStageTable[s].Allowance).StatesVisited, s});
    std::sort(effort.rbegin(), effort.rend());
    std::vector<int> found;
    for (int i = 0; i < kHardest; ++i) found.push_back(effort[size_t(i)].second);
    return found;
  }();
  return hardest;
}

// Plain floor cells of the stage, spread over the room: the cells an edit walls.
std::vector<std::pair<int, int>> FloorCells(const StageDraft& draft) {
  std::vector<std::pair<int, int>> cells;
  for (int x = 0; x < Rules::kBoardW; ++x)
    for (int y = 0; y < Rules::kBoardH; ++y)
      if (draft.At(x, y) == Piece::Floor && !(x == draft.StartX() && y == draft.StartY())) cells.push_back({x, y});
  std::vector<std::pair<int, int>> spread;
  for (int i = 0; i < kEditsPerStage && !cells.empty(); ++i)
    spread.push_back(cells[cells.size() * size_t(i) / kEditsPerStage]);
  return spread;
}

void BM_VerdictAfterOneCellEdit(benchmark::State& state) {
  DraftProver prover;
  std::vector<double> seconds, cpu;
  int solvable = 0, unsolvable = 0, undecided = 0;
  for (auto _ : state) {
    for (const int s : HardestStages()) {
      StageDraft draft = Copied(s);
      for (const auto& [x, y] : FloorCells(draft)) {
        draft.Paint(x, y, Piece::Wall);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const uint32_t job = prover.Post(StageOf(draft), MyGame::kFileSparePushes);
        DraftProver::Answer answer;
        while (!(prover.Poll(answer) && answer.Job == job)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        solvable += answer.Proof.State == LevelProver::Verdict::Solvable;
        unsolvable += answer.Proof.State == LevelProver::Verdict::Unsolvable;
        undecided += answer.Proof.State == LevelProver::Verdict::Undecided;
        draft.Undo();
      }
    }
  }
  std::sort(seconds.begin(), seconds.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["median_cpu_s"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
  state.counters["worst_cpu_s"] = cpu.empty() ? 0 : cpu.back();
  state.counters["edits"] = double(seconds.size());
  state.counters["median_s"] = seconds.empty() ? 0 : seconds[seconds.size() / 2];
  state.counters["worst_s"] = seconds.empty() ? 0 : seconds.back();
  state.counters["solvable"] = solvable;
  state.counters["unsolvable"] = unsolvable;
  state.counters["not_proven"] = undecided;
}
BENCHMARK(BM_VerdictAfterOneCellEdit)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One editor frame on the hardest stage: with the proof in (0), or with a cell edited every frame
// (1), so the prover drops its search and starts another while the game thread posts and polls.
void BM_EditorFrame(benchmark::State& state) {
  MyGame& game = ThisGame;
  game.ScreenW = 800;
  game.ScreenH = 600;
  game.FrameScale = 1;
  game.Draft = Copied(HardestStages().front());
  game.OpenEditor(MyGame::kNoScreen);
  const std::vector<std::pair<int, int>> cells = FloorCells(game.Draft);
  if (state.range(0) == 0) {
    while (!game.EditorProof()) {
      game.StageEditor();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  size_t edit = 0;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      const auto& [x, y] = cells[edit++ % cells.size()];
      game.Draft.Paint(x, y, game.Draft.At(x, y) == Piece::Wall ? Piece::Floor : Piece::Wall);
    }
    ASys.DrawTo = 0;
    game.StageEditor();
  }
}
BENCHMARK(BM_EditorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
