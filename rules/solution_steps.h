// A solution as the player's steps: the pushes of a best solution joined by shortest walks, one
// letter a step (U, R, D, L), from the start cell. This is the form of the stage certificates.
#pragma once

#include <string>
#include <vector>

#include "position.h"
#include "search.h"

namespace Rules {

// Empty when a push's start cannot be walked to (never the case for a solver's solution).
std::string SolutionSteps(const Stage& stage, const std::vector<PushStep>& pushes);

}  // namespace Rules
