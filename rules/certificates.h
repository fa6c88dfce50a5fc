// Stage certificates, read once for the game, the tools, the benchmarks and the tests: a line a
// stage, "<stage> <steps>", the steps of a best solution in the letters U R D L. A certificate is
// checked by replaying it through the turn of play (Rules::Replay), never by a reader's own rules.
#pragma once

#include <map>
#include <string>

#include "stage.h"

namespace Rules {

// Every certificate of the text by stage number; lines that are not "<number> <steps>" are
// skipped.
std::map<int, std::string> ReadCertificates(const std::string& text);

// The pushes the steps make when they replay from the stage's start to the stage solved; -1 when a
// step is blocked, the player falls, or the steps end before the stage is solved.
int CertificatePushes(const Stage& stage, const std::string& steps);

}  // namespace Rules
