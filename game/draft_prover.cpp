// The draft prover's thread and mailbox. A job is one stage; only the answer to the newest job
// is ever published, so the editor never shows the verdict of a board it has left.
#include "draft_prover.h"

#include <utility>

DraftProver::~DraftProver() {
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
    Drop = true;
  }
  Wake.notify_one();
  if (Thread.joinable()) Thread.join();
}

uint32_t DraftProver::Post(const Rules::Stage& stage, int sparePushes) {
  uint32_t job = 0;
  {
    std::lock_guard<std::mutex> hold(Lock);
    // Started on first use, as the search worker is: the game object is a static.
    if (!Thread.joinable()) Thread = std::thread(&DraftProver::Run, this);
    Waiting = stage;
    WaitingSpare = sparePushes;
    JobWaiting = true;
    job = ++Posted;
    Drop = true;
  }
  Wake.notify_one();
  return job;
}

bool DraftProver::Poll(Answer& answer) {
  std::unique_lock<std::mutex> hold(Lock, std::try_to_lock);
  if (!hold.owns_lock() || !MailboxNew) return false;
  MailboxNew = false;
  answer = Mailbox;
  return true;
}

// A best solution within `maxPushes`, with the least pushes; none when there is no such one or the
// search was cut short.
static Rules::Solution SolveWithin(const Rules::Stage& stage, int maxPushes, const std::atomic<bool>* cancel) {
  Rules::SearchLimits limits;
  limits.MaxPushes = maxPushes;
  limits.MaxStates = LevelProver::kMaxStates;
  limits.Cancel = cancel;
  return Rules::Solve(stage, limits);
}

DraftProver::Answer DraftProver::Prove(const Rules::Stage& stage, const std::atomic<bool>* cancel) {
  Answer answer;
  // The search prunes positions that cannot be solved within its bound, so a tight bound finds a
  // least solution many times faster: most stages are answered by the first search, and only a
  // stage needing more pushes, or none, takes the whole proof.
  Rules::Solution quick = SolveWithin(stage, kQuickBound, cancel);
  if (quick.MinPushes >= 0) {
    answer.Proof = {LevelProver::Verdict::Solvable, quick.MinPushes};
    answer.Pushes = std::move(quick.Pushes);
    return answer;
  }
  answer.Proof = LevelProver::Prove(stage, LevelProver::kMaxStates, LevelProver::kMaxPushes, cancel);
  if (answer.Proof.State == LevelProver::Verdict::Solvable)
    answer.Pushes = SolveWithin(stage, answer.Proof.LeastPushes, cancel).Pushes;
  return answer;
}

void DraftProver::Publish(const Answer& answer) {
  std::lock_guard<std::mutex> hold(Lock);
  // A job posted meanwhile makes this answer stale, and its search may have been cut short.
  if (answer.Job != Posted) return;
  Mailbox = answer;
  MailboxNew = true;
}

void DraftProver::Run() {
  for (;;) {
    Rules::Stage stage;
    int spare = 0;
    uint32_t job = 0;
    {
      std::unique_lock<std::mutex> hold(Lock);
      Wake.wait(hold, [this] { return Stopping || JobWaiting; });
      if (Stopping) return;
      stage = std::move(Waiting);
      spare = WaitingSpare;
      JobWaiting = false;
      job = Posted;
      Drop = false;
    }
    Answer answer = Prove(stage, &Drop);
    answer.Job = job;
    Publish(answer);
    if (answer.Proof.State != LevelProver::Verdict::Solvable || Drop) continue;
    // The ideas take a search of their own, after the verdict is out.
    const Rules::StageIdeasResult ideas = Rules::StageIdeas(stage, answer.Proof.LeastPushes + spare);
    answer.IdeasKnown = true;
    answer.Ideas = ideas.Ideas;
    answer.Difficulty = ideas.Difficulty;
    Publish(answer);
  }
}
