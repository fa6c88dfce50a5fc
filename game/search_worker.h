// The search worker: one thread beside the game's that solves positions of play, so a hint or a
// dead-end verdict never costs the game a frame. The game hands it copies of positions and polls
// a one-answer mailbox; the worker never reads or writes game state, and a newer position makes
// it drop the search it is running.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "position.h"
#include "search.h"

class SearchWorker {
 public:
  using Position = Rules::Position;
  enum class Verdict { Searching, Solvable, Stuck, Undecided };
  struct Answer {
    uint32_t Job = 0;
    Verdict Now = Verdict::Searching;
    // A best solution from the position when it is solvable.
    std::vector<Rules::PushStep> Pushes;
    // When stuck: how many undos lead back to a solvable position; 0 until that is known.
    int UndosBack = 0;
  };

  // States a search may keep: a best solution from the start of the hardest stage of the table
  // takes under 200,000, and a state costs some 60 bytes, so a search stays within 120 MB.
  static constexpr size_t kMaxStates = 2000000;

  SearchWorker() = default;
  ~SearchWorker();
  SearchWorker(const SearchWorker&) = delete;
  SearchWorker& operator=(const SearchWorker&) = delete;

  // Hands over a position and the positions its undos lead back to, latest first (after one
  // undo, after two, ...), and returns the job's number. Any search still running is dropped.
  uint32_t Post(std::vector<Position> nowThenUndos);
  // Copies the newest answer into `answer` when there is one it has not seen (a later answer of
  // the same job included). Never waits for the worker: false while the mailbox is busy.
  bool Poll(Answer& answer);

 private:
  void Run();
  // Solves one position; Undecided when the search was cut short or dropped.
  Verdict Solve(const Position& position, std::vector<Rules::PushStep>* pushes);
  void Publish(const Answer& answer);

  std::mutex Lock;
  std::condition_variable Wake;
  std::thread Thread;
  bool Stopping = false;
  bool JobWaiting = false;
  std::vector<Position> Waiting;
  uint32_t LastJob = 0;
  // Set by Post and by the destructor: the running search stops at its next look.
  std::atomic<bool> Drop{false};
  Answer Mailbox;
  uint32_t MailboxStamp = 0;
  uint32_t SeenStamp = 0;
};
