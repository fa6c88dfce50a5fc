// How fast a flawless player can raise their progress: every stage solved costs at least the
// walk of the shortest certificate among the stages the grid offers, at the game's fixed pace.
// The certificates are built into the server, so a regenerated stage set moves the bound along.
#pragma once

#include <string>

class PlayBound {
public:
  // Reads certificate lines ("INDEX STEPS"); false when no stage the grid offers has one.
  bool Read(const std::string& certificates);
  // The least time in milliseconds that solving one more stage takes.
  long long StageMs() const { return ShortestSteps * StepMs(); }
  int ShortestSteps = 0;
  // Whether `progress` stages can have been solved `elapsedSeconds` after the first contact.
  // The contact and the claim are stamped in whole seconds, so one second is given back.
  bool Allows(int progress, long long elapsedSeconds) const;

  static long long StepMs();
};

// The certificates of the stage set this server was built with.
const std::string& BuiltInCertificates();
