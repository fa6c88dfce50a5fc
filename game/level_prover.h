// Proves the stages of a level file before they are played: on one worker thread, on its own
// copies of the stages, it finds each stage's least pushes with the stage solver. The game only
// reads the verdicts; the worker never touches game state.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "search.h"

class LevelProver {
 public:
  // Solvable: its least pushes are known. Unsolvable: every position the level can reach was
  // searched and none is solved. Undecided: the search hit its bound first, and only proved that
  // no solution has fewer than NoneWithin pushes.
  enum class Verdict { Waiting, Solvable, Unsolvable, Undecided };
  struct Result {
    Verdict State = Verdict::Waiting;
    int LeastPushes = -1;
    int NoneWithin = 0;
  };
  // Pushes a proof may reach, the most a search state records; far beyond any level that fits.
  static constexpr int kMaxPushes = 250;
  // The bound on one proof: a search that would keep more states ends undecided. Each state
  // costs about 25 bytes, and 2 million take a second or two of one core.
  static constexpr size_t kMaxStates = 2000000;

  LevelProver() = default;
  ~LevelProver() { Stop(); }
  LevelProver(const LevelProver&) = delete;
  LevelProver& operator=(const LevelProver&) = delete;

  // Drops any earlier work and starts proving these stages, in order.
  void Start(std::vector<Rules::Stage> stages);
  // Waits for the worker to finish the stage it is on and stops it.
  void Stop();
  // Waits for every stage to be proven.
  void Wait();
  Result ResultOf(int index) const;
  bool Done() const;

  // One proof, on the calling thread, keeping at most `maxStates` and searching at most
  // `maxPushes`. A stage without four blocks and four targets is not searched and stays
  // undecided, as does one whose cancel flag is set while it is searched.
  static Result Prove(const Rules::Stage& stage, size_t maxStates = kMaxStates, int maxPushes = kMaxPushes,
                      const std::atomic<bool>* cancel = nullptr);

 private:
  void Run();

  std::vector<Rules::Stage> Stages;
  mutable std::mutex Guard;
  std::vector<Result> Results;  // under Guard
  std::atomic<bool> Cancel{false};
  std::atomic<bool> Finished{true};
  std::thread Worker;
};
