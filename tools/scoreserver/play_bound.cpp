// The pace bound on progress. Each certificate is replayed on its stage through the rules' own
// turn, which says which steps push; the stage's cost is its pushes as key presses and the rest
// as walking steps. Progress p then costs at least the p cheapest stages together.
#include "play_bound.h"

#include <algorithm>
#include <sstream>

#include "PlayPace.h"
#include "ScoreProtocol.h"
#include "layout.h"
#include "position.h"
#include "stage_table.h"

namespace {

constexpr int kGridStages = ScoreProtocol::kGridStages;
constexpr long long kStampSlackSeconds = 1;
constexpr long long kMsPerSecond = 1000;

// The stage's cost along `steps`, or -1 when they do not solve it.
long long StageCost(int index, const std::string& steps) {
  Rules::Stage stage;
  if (!Rules::DecodeStage(kStageTable[index].Layout, stage, nullptr)) return -1;
  const Rules::ReplayEnd end = Rules::Replay(Rules::StartPosition(stage), steps);
  if (!end.End.Solved || end.Played != steps.size()) return -1;
  const long long pushes = end.End.Pushes;
  const long long walked = static_cast<long long>(steps.size()) - pushes;
  return pushes * PlayBound::kPushMs + walked * PlayBound::StepMs();
}

}  // namespace

long long PlayBound::StepMs() {
  // The player may choose the Instant move speed, so walking is bounded by its pace, not the
  // normal walk's: an honest player replaying known solutions is never refused.
  return static_cast<long long>(PlayPace::kFastestUpdatesPerStep) * PlayPace::kUpdateMs;
}

bool PlayBound::Read(const std::string& certificates) {
  std::istringstream lines(certificates);
  std::vector<long long> costs;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int index = -1;
    std::string steps;
    if (!(fields >> index >> steps) || index < 0 || index >= kGridStages) continue;
    const long long cost = StageCost(index, steps);
    if (cost > 0) costs.push_back(cost);
  }
  std::sort(costs.begin(), costs.end());
  CheapestTotals.clear();
  long long total = 0;
  for (long long cost : costs) CheapestTotals.push_back(total += cost);
  return !CheapestTotals.empty();
}

long long PlayBound::LeastMs(int progress) const {
  // A grid stage without a certificate may cost nothing, as far as the server can tell.
  const long long missing = kGridStages - static_cast<long long>(CheapestTotals.size());
  const long long charged = std::min<long long>(progress, kGridStages) - missing;
  return charged <= 0 ? 0 : CheapestTotals[static_cast<size_t>(charged - 1)];
}

bool PlayBound::Allows(int progress, long long elapsedSeconds) const {
  return LeastMs(progress) <= (elapsedSeconds + kStampSlackSeconds) * kMsPerSecond;
}
