// The editor's prover: the verdict and a best solution for small rooms whose answers are known
// by hand, a newer stage superseding the search still running (only its answer arrives), and a
// cancelled search left undecided.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "draft_prover.h"
#include "layout.h"
#include "level_fixtures.h"
#include "stage_draft.h"
#include "stages/stage_table.h"

namespace {

using Verdict = LevelProver::Verdict;

Rules::Stage FromText(const char* text) {
  StageDraft draft;
  std::string name;
  EXPECT_TRUE(draft.StartFromText(text, name, nullptr));
  Rules::Stage stage;
  EXPECT_TRUE(draft.ToStage(stage, nullptr));
  return stage;
}

// Polls until an answer satisfies `done`, checking that every answer seen is for `job`; the
// test fails after a minute.
template <typename Done>
DraftProver::Answer AwaitAnswer(DraftProver& prover, uint32_t job, Done done) {
  DraftProver::Answer answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    if (prover.Poll(answer)) {
      EXPECT_EQ(answer.Job, job) << "an answer for another stage";
      if (done(answer)) return answer;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ADD_FAILURE() << "no answer";
  return answer;
}

DraftProver::Answer AwaitAnswer(DraftProver& prover, uint32_t job) {
  return AwaitAnswer(prover, job, [](const DraftProver::Answer&) { return true; });
}

}  // namespace

TEST(DraftProver, GivesTheVerdictAndABestSolution) {
  const struct {
    const char* Name;
    const char* Text;
    Verdict State;
    int Least;
  } cases[] = {
      {"one push", kOnePush, Verdict::Solvable, 1},
      {"two pushes", kTwoPushes, Verdict::Solvable, 2},
      {"walled off", kWalledOff, Verdict::Unsolvable, -1},
  };
  for (const auto& c : cases) {
    DraftProver prover;
    const uint32_t job = prover.Post(FromText(c.Text), 2);
    const DraftProver::Answer answer = AwaitAnswer(prover, job);
    EXPECT_EQ(answer.Proof.State, c.State) << c.Name;
    EXPECT_EQ(answer.Proof.LeastPushes, c.Least) << c.Name;
    EXPECT_EQ(int(answer.Pushes.size()), std::max(c.Least, 0)) << c.Name;
  }
}

TEST(DraftProver, ANewerEditSupersedesTheSearchRunning) {
  DraftProver prover;
  // The hardest stage of the table takes a while; the edit after it is answered instead.
  Rules::Stage hardest;
  ASSERT_TRUE(Rules::DecodeStage(kStageTable[459].Layout, hardest, nullptr));
  const uint32_t old = prover.Post(hardest, 2);
  const uint32_t job = prover.Post(FromText(kOnePush), 2);
  EXPECT_NE(old, job);
  // Every answer, the verdict and then the ideas, is about the newer stage.
  const DraftProver::Answer answer = AwaitAnswer(prover, job, [](const auto& a) { return a.IdeasKnown; });
  EXPECT_EQ(answer.Proof.LeastPushes, 1);
}

TEST(DraftProver, ASolvableStageIsAnsweredAgainWithItsIdeas) {
  DraftProver prover;
  const Rules::Stage stage = FromText(kTwoPushes);
  const uint32_t job = prover.Post(stage, 2);
  const DraftProver::Answer ideas = AwaitAnswer(prover, job, [](const auto& a) { return a.IdeasKnown; });
  EXPECT_EQ(ideas.Proof.LeastPushes, 2);
  // For the allowance the stage would get: its least pushes and the spare.
  const Rules::StageIdeasResult expected = Rules::StageIdeas(stage, 2 + 2);
  EXPECT_EQ(ideas.Ideas, expected.Ideas);
  EXPECT_DOUBLE_EQ(ideas.Difficulty, expected.Difficulty);
}

TEST(DraftProver, ACancelledProofIsUndecided) {
  Rules::Stage hardest;
  ASSERT_TRUE(Rules::DecodeStage(kStageTable[459].Layout, hardest, nullptr));
  const std::atomic<bool> cancel{true};
  const DraftProver::Answer answer = DraftProver::Prove(hardest, &cancel);
  EXPECT_EQ(answer.Proof.State, Verdict::Undecided);
  EXPECT_TRUE(answer.Pushes.empty());
}
