// The search worker on its own: answers for solvable and lost positions, the undos back from a
// lost one, a newer position superseding an older one, and a prompt stop mid-search.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "layout.h"
#include "moves.h"
#include "search_worker.h"
#include "stages/stage_table.h"

namespace {

using Verdict = SearchWorker::Verdict;

Rules::Stage StageZero() {
  Rules::Stage stage;
  EXPECT_TRUE(Rules::DecodeStage(kStageTable[0].Layout, stage, nullptr));
  return stage;
}

// Stage 0 after the push that loses it: right, from beside the block at (13, 11).
Rules::Stage LostStageZero() {
  Rules::Stage stage = StageZero();
  stage.Blocks = Rules::MoveBlocks(stage, stage.Blocks, 1);
  stage.Player = Rules::CellAt(13, 11);
  return stage;
}

// Polls until an answer satisfies `done`; the test fails after a minute.
template <typename Done>
SearchWorker::Answer AwaitAnswer(SearchWorker& worker, Done done) {
  SearchWorker::Answer answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    if (worker.Poll(answer) && done(answer)) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ADD_FAILURE() << "no answer";
  return answer;
}

TEST(SearchWorkerTest, AnswersWithABestSolutionOrTheUndosBackToOne) {
  struct Case {
    const char* name;
    std::vector<SearchWorker::Position> positions;
    Verdict now;
    int pushes;
    int undosBack;
  };
  Rules::Stage fallen = StageZero();
  fallen.Hole[Rules::CellAt(11, 10)] = 1;
  fallen.Player = Rules::CellAt(11, 10);
  const Case cases[] = {
      {"the start of stage 0", {{StageZero(), 5}}, Verdict::Solvable, 5, 0},
      {"one push short", {{StageZero(), 4}, {StageZero(), 5}}, Verdict::Stuck, 0, 1},
      {"after a losing push", {{LostStageZero(), 4}, {LostStageZero(), 5}, {StageZero(), 5}}, Verdict::Stuck, 0, 2},
      {"fallen into a hole", {Rules::StartPosition(fallen, 5), {StageZero(), 5}}, Verdict::Stuck, 0, 1},
  };
  for (const Case& c : cases) {
    SearchWorker worker;
    const uint32_t job = worker.Post(c.positions);
    const SearchWorker::Answer answer = AwaitAnswer(worker, [&](const SearchWorker::Answer& a) {
      return a.Job == job && (a.Now != Verdict::Stuck || a.UndosBack > 0);
    });
    EXPECT_EQ(answer.Now, c.now) << c.name;
    EXPECT_EQ(int(answer.Pushes.size()), c.pushes) << c.name;
    EXPECT_EQ(answer.UndosBack, c.undosBack) << c.name;
  }
}

// The built-in stage whose search to its allowance keeps the most states (docs/stage_figures.txt,
// column reachable): a search of it is still running when the next position is posted.
constexpr int kLongestSearchStage = 435;

TEST(SearchWorkerTest, ANewerPositionSupersedesTheSearchRunning) {
  SearchWorker worker;
  Rules::Stage hardest;
  ASSERT_TRUE(Rules::DecodeStage(kStageTable[kLongestSearchStage].Layout, hardest, nullptr));
  const uint32_t old = worker.Post({{hardest, kStageTable[kLongestSearchStage].Allowance}});
  const uint32_t job = worker.Post({{StageZero(), 5}});
  EXPECT_NE(old, job);
  const SearchWorker::Answer answer = AwaitAnswer(worker, [](const SearchWorker::Answer&) { return true; });
  EXPECT_EQ(answer.Job, job) << "an answer to a position play has left never reaches the mailbox";
  EXPECT_EQ(answer.Pushes.size(), 5u);
}

TEST(SearchWorkerTest, ClosingMidSearchStopsPromptly) {
  Rules::Stage hardest;
  ASSERT_TRUE(Rules::DecodeStage(kStageTable[kLongestSearchStage].Layout, hardest, nullptr));
  auto worker = std::make_unique<SearchWorker>();
  worker->Post({{hardest, kStageTable[kLongestSearchStage].Allowance}});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The destructor drops the search at its next look and joins; a hang fails the test's timeout.
  worker.reset();
  SUCCEED();
}

}  // namespace
