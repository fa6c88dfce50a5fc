// The two pictures of the stage set: a sheet of sample stages drawn as play draws them, and the
// difficulty curve per level from the generator's figures report.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

// Draws the listed stages (stage 0 first) with the tile sheets of the data folder.
bool DrawStageSheet(const std::string& dataDir, const std::vector<int>& stages, Canvas& sheet);

// The search work per push, difficulty, only-safe share and least pushes, averaged per level,
// from the figures report.
bool DrawDifficultyChart(const std::string& figuresPath, Canvas& chart);
