// The search worker's thread and its mailbox. A job is a position of play and the positions its
// undos lead back to: the worker answers for the position first (its best solution, or stuck),
// and for a stuck one goes on to count the undos back to a solvable position, answering again.
#include "search_worker.h"

#include <utility>

SearchWorker::~SearchWorker() {
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
    Drop = true;
  }
  Wake.notify_one();
  if (Thread.joinable()) Thread.join();
}

uint32_t SearchWorker::Post(std::vector<Position> nowThenUndos) {
  uint32_t job = 0;
  {
    std::lock_guard<std::mutex> hold(Lock);
    // Started on first use: the game object is a static, built before the program can run threads
    // safely, and a game that never plays needs no worker.
    if (!Thread.joinable()) Thread = std::thread(&SearchWorker::Run, this);
    Waiting = std::move(nowThenUndos);
    JobWaiting = true;
    job = ++LastJob;
    Drop = true;
  }
  Wake.notify_one();
  return job;
}

bool SearchWorker::Poll(Answer& answer) {
  std::unique_lock<std::mutex> hold(Lock, std::try_to_lock);
  if (!hold.owns_lock() || MailboxStamp == SeenStamp) return false;
  SeenStamp = MailboxStamp;
  answer = Mailbox;
  return true;
}

void SearchWorker::Publish(const Answer& answer) {
  std::lock_guard<std::mutex> hold(Lock);
  // A job posted meanwhile makes this answer stale; the game would drop it anyway.
  if (answer.Job != LastJob) return;
  Mailbox = answer;
  ++MailboxStamp;
}

SearchWorker::Verdict SearchWorker::Solve(const Position& position, std::vector<Rules::PushStep>* pushes) {
  // A player who fell into a hole plays no more from there, whatever the blocks could still do.
  if (position.Fallen) return Verdict::Stuck;
  Rules::SearchLimits limits;
  limits.MaxPushes = position.PushesLeft();
  limits.MaxStates = kMaxStates;
  limits.Cancel = &Drop;
  Rules::Solution solution = Rules::Solve(position.Board, limits);
  if (!solution.Decided) return Verdict::Undecided;
  if (solution.MinPushes < 0) return Verdict::Stuck;
  if (pushes) *pushes = std::move(solution.Pushes);
  return Verdict::Solvable;
}

void SearchWorker::Run() {
  for (;;) {
    std::vector<Position> positions;
    Answer answer;
    {
      std::unique_lock<std::mutex> hold(Lock);
      Wake.wait(hold, [this] { return Stopping || JobWaiting; });
      if (Stopping) return;
      positions = std::move(Waiting);
      JobWaiting = false;
      answer.Job = LastJob;
      Drop = false;
    }
    if (positions.empty()) continue;
    answer.Now = Solve(positions[0], &answer.Pushes);
    Publish(answer);
    if (answer.Now != Verdict::Stuck) continue;
    for (size_t back = 1; back < positions.size() && !Drop; ++back) {
      const Verdict then = Solve(positions[back], nullptr);
      if (then == Verdict::Undecided) break;
      if (then == Verdict::Stuck) continue;
      answer.UndosBack = int(back);
      Publish(answer);
      break;
    }
  }
}
