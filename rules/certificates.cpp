// Reading certificates and counting a certificate's pushes by its replay.
#include "certificates.h"

#include <sstream>

#include "position.h"

namespace Rules {

std::map<int, std::string> ReadCertificates(const std::string& text) {
  std::map<int, std::string> certificates;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int stage = -1;
    std::string steps;
    // A later line for the same stage replaces an earlier one, and only the first word after the
    // number is kept: "12 URDL x" stores "URDL" for stage 12, while "12" alone or a blank line
    // fails and is skipped.
    if (fields >> stage >> steps) certificates[stage] = steps;
  }
  return certificates;
}

int CertificatePushes(const Stage& stage, const std::string& steps) {
  const ReplayEnd end = Replay(StartPosition(stage), steps);
  // The result counts only when every step was played (Played equals the step count) and the final
  // position is solved.
  return end.Played == steps.size() && end.End.Solved ? end.End.Pushes : -1;
}

}  // namespace Rules
