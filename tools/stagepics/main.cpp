// stagepics: writes the sample sheet of stages and the difficulty chart.
#include <cstdio>
#include <string>
#include <vector>

#include "FileWriters.h"
#include "pictures.h"

namespace {

const char* const kUsage =
    "usage: stagepics DATA_FOLDER FIGURES_FILE STAGES_PNG DIFFICULTY_PNG\n"
    "Draws stage 0 and a sample stage of each band with the tile sheets of DATA_FOLDER (the\n"
    "build's Data/576) into STAGES_PNG, and the search work per push, difficulty, only-safe share\n"
    "and least pushes per level from the generator's FIGURES_FILE into DIFFICULTY_PNG. From the\n"
    "source folder:\n"
    "  build/tools/stagepics/stagepics build/Data/576 docs/stage_figures.txt docs/stages.png "
    "docs/difficulty.png\n";

// Stage 0, then one stage from each band of the curve, with and without holes.
const std::vector<int> kSampleStages = {0, 2, 30, 95, 150, 222, 300, 360, 405, 440, 470, 482};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  Canvas sheet(1, 1), chart(1, 1);
  if (!DrawStageSheet(argv[1], kSampleStages, sheet) || !WritePng(argv[3], sheet)) {
    std::fprintf(stderr, "cannot draw %s\n", argv[3]);
    return 1;
  }
  if (!DrawDifficultyChart(argv[2], chart) || !WritePng(argv[4], chart)) {
    std::fprintf(stderr, "cannot draw %s\n", argv[4]);
    return 1;
  }
  return 0;
}
