// Proves the editor's stage while it is drawn: one worker thread beside the game's searches the
// newest copy of the stage it was handed, and a newer edit drops the search still running. A
// solvable stage is answered twice: first its least pushes, then the ideas its best solutions
// need and its difficulty. The game polls a one-answer mailbox and never waits; the worker never
// reads game state.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "ideas.h"
#include "level_prover.h"
#include "search.h"

class DraftProver {
 public:
  struct Answer {
    uint32_t Job = 0;
    // The same verdict "Play a File" gives the stage once saved.
    LevelProver::Result Proof;
    // A best solution when the stage is solvable, for the editor to play on its board.
    std::vector<Rules::PushStep> Pushes;
    // In the second answer to a solvable stage: the ideas and the difficulty on the generator's
    // scale, for the allowance the stage would get.
    bool IdeasKnown = false;
    Rules::IdeaSet Ideas = 0;
    double Difficulty = 0;
  };

  // The bound of the first, quick search: the built-in stages need at most 14 pushes.
  static constexpr int kQuickBound = 16;

  DraftProver() = default;
  ~DraftProver();
  DraftProver(const DraftProver&) = delete;
  DraftProver& operator=(const DraftProver&) = delete;

  // Hands over a copy of the stage, which would be allowed its least pushes and `sparePushes`,
  // and returns its job number; any search running is dropped.
  uint32_t Post(const Rules::Stage& stage, int sparePushes);
  // Copies the answer to the newest job into `answer` once, when there is one. Never waits:
  // false while there is none new or the mailbox is busy.
  bool Poll(Answer& answer);
  // The newest job posted.
  uint32_t LatestJob() const { return Posted; }

  // One proof on the calling thread, with the best solution; a set cancel flag cuts it short
  // (the verdict is then Undecided).
  static Answer Prove(const Rules::Stage& stage, const std::atomic<bool>* cancel);

 private:
  void Run();
  // Puts the answer in the mailbox unless a newer job was posted meanwhile.
  void Publish(const Answer& answer);

  std::mutex Lock;
  std::condition_variable Wake;
  std::thread Thread;
  bool Stopping = false;
  bool JobWaiting = false;
  Rules::Stage Waiting;
  int WaitingSpare = 0;
  std::atomic<uint32_t> Posted{0};
  // Set by Post and by the destructor: the running search stops at its next look.
  std::atomic<bool> Drop{false};
  Answer Mailbox;
  bool MailboxNew = false;
};
