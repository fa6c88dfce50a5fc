// The pace bound on progress. Each point of progress is one stage solved; the server cannot
// tell which, so each is charged the shortest walk any of them allows.
#include "play_bound.h"

#include <sstream>

#include "PlayPace.h"
#include "ScoreProtocol.h"
#include "solution_steps.h"

namespace {

constexpr int kStagesPerLevel = 4;
constexpr int kGridStages = ScoreProtocol::kGridLevels * kStagesPerLevel;
constexpr long long kStampSlackSeconds = 1;
constexpr long long kMsPerSecond = 1000;

}  // namespace

long long PlayBound::StepMs() {
  return static_cast<long long>(PlayPace::UpdatesPerStep()) * PlayPace::kUpdateMs;
}

bool PlayBound::Read(const std::string& certificates) {
  std::istringstream lines(certificates);
  std::string line;
  ShortestSteps = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int index = -1;
    std::string steps;
    if (!(fields >> index >> steps) || index < 0 || index >= kGridStages) continue;
    // Only the player's steps count; a line of anything else is no certificate.
    const std::string letters(Rules::kStepLetters, sizeof Rules::kStepLetters);
    if (steps.find_first_not_of(letters) != std::string::npos) continue;
    const int count = static_cast<int>(steps.size());
    if (ShortestSteps == 0 || count < ShortestSteps) ShortestSteps = count;
  }
  return ShortestSteps > 0;
}

bool PlayBound::Allows(int progress, long long elapsedSeconds) const {
  const long long elapsedMs = (elapsedSeconds + kStampSlackSeconds) * kMsPerSecond;
  return static_cast<long long>(progress) * StageMs() <= elapsedMs;
}
