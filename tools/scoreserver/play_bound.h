// How fast a person can raise their progress: every stage solved costs at least its par pushes,
// each a key press at the fastest rate a person keeps up, and its walking steps at the game's
// fastest pace. The certificates are built into the server and replayed on the built-in stages,
// so a regenerated stage set moves the bound along.
#pragma once

#include <string>
#include <vector>

class PlayBound {
public:
  // Replays certificate lines ("INDEX STEPS") of the stages the grid offers; a line that does
  // not solve its stage is no certificate. False when no stage has one.
  bool Read(const std::string& certificates);
  // The least time in milliseconds that solving `progress` stages takes: the server cannot tell
  // which stages they were, so they are the cheapest ones.
  long long LeastMs(int progress) const;
  // Whether `progress` stages can have been solved `elapsedSeconds` after the first contact.
  // The contact and the claim are stamped in whole seconds, so one second is given back.
  bool Allows(int progress, long long elapsedSeconds) const;

  // A walking step at the Instant move speed, and a push: a key pressed for it.
  static long long StepMs();
  static constexpr long long kPushMs = 125;

private:
  // The least time of the cheapest stages together: entry n is that of the n + 1 cheapest.
  std::vector<long long> CheapestTotals;
};
