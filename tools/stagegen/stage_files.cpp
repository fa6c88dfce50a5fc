// Writing and reading the generator's files. A checkpoint line is tab-separated: stage, allowance,
// layout, steps, score, style, figures.
#include "stage_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "layout.h"
#include "plan.h"
#include "solution_steps.h"
#include "stage_figures.h"

namespace {

using namespace Rules;

// Writes the whole text to a fresh file. It succeeds only if every byte was written and the close
// succeeded. fclose runs before `wrote` is tested, so the file is closed even after a short write.
bool WriteLines(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && wrote;
}

// The first two columns are the stage and level that WriteFigures puts before each stage's
// figures. Finish's line fills the columns from least to rooms.
constexpr const char* kFiguresHeader =
    "stage level least allowance states reachable dead traps trapshare holds held ways score "
    "noplayer touched share steps perpush walk run blockholds style holes cells columns rows "
    "rooms ideas difficulty onlysafe workperpush floor";

// The checkpoint's first line: stages made from another seed must not be mixed in.
std::string CheckpointHead(uint64_t seed) { return "seed " + std::to_string(seed); }

}  // namespace

// Turns a candidate into its stored form: the coded layout, the steps of its best solution, the
// walls' mirror key, and one line of figures (25 space-separated values, cut at 512 bytes).
FinishedStage Finish(const Candidate& c, int rooms) {
  FinishedStage f;
  f.Allowance = c.Allowance;
  f.Layout = EncodeLayout(c.Stage);
  f.Steps = SolutionSteps(c.Stage, c.Best);
  f.RoomKey = MirrorKey(c.Stage);
  f.Score = c.M.Score;
  f.Style = static_cast<int>(c.Style);
  const RoomFigures room = MeasureRoom(c.Stage);
  const SolutionFigures& w = c.Walk;
  char line[512];
  std::snprintf(line, sizeof line,
                "%d %d %zu %zu %zu %zu %.3f %d %d %.0f %.2f %d %d %.3f %d %.2f %d %d %d %d %d %d "
                "%d %d %d",
                c.M.Pushes, c.Allowance, c.M.Visited, c.M.Reachable, c.M.DeadEnds, c.M.Traps,
                c.M.TrapShare, c.M.HoldPushes, c.M.HeldBlocks, c.M.BestWays, c.M.Score,
                c.WithoutPlayer, w.Touched, w.TouchedShare, w.Steps, w.StepsPerPush(),
                w.LongestWalk, w.LongestRun, w.BlockHolds, f.Style, room.Holes, room.Cells,
                room.Columns, room.Rows, rooms);
  f.Figures = line;
  return f;
}

// A missing or empty file fails the first getline, so the loop never runs and an empty map comes
// back. A later line for the same stage number replaces the earlier one.
std::optional<std::map<int, FinishedStage>> ReadCheckpoint(const std::string& path,
                                                           uint64_t seed) {
  std::map<int, FinishedStage> stages;
  std::ifstream in(path);
  std::string line;
  if (std::getline(in, line) && line != CheckpointHead(seed)) return std::nullopt;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, allowance, score, style;
    FinishedStage f;
    if (!std::getline(fields, number, '\t') || !std::getline(fields, allowance, '\t') ||
        !std::getline(fields, f.Layout, '\t') || !std::getline(fields, f.Steps, '\t') ||
        !std::getline(fields, score, '\t') || !std::getline(fields, style, '\t') ||
        !std::getline(fields, f.Figures)) {
      // Each line needs six tab-separated fields. The seventh, the figures, takes the rest of the
      // line.
      continue;  // a line cut short by a stopped run
    }
    f.Allowance = std::stoi(allowance);
    f.Score = std::stod(score);
    f.Style = std::stoi(style);
    Stage stage;
    // The room key is not stored in the file. It is rebuilt from the decoded layout, and a line
    // whose layout does not decode is dropped.
    if (!DecodeStage(f.Layout, stage, nullptr)) continue;
    f.RoomKey = MirrorKey(stage);
    stages[std::stoi(number)] = f;
  }
  return stages;
}

bool AppendCheckpoint(const std::string& path, uint64_t seed, int stage, const FinishedStage& f) {
  FILE* out = std::fopen(path.c_str(), "a");
  if (!out) return false;
  // A file position of 0 means the file is new or empty, so the seed head goes first. The score is
  // written to four decimals, which is all a resumed run reads back.
  if (std::ftell(out) == 0) std::fprintf(out, "%s\n", CheckpointHead(seed).c_str());
  std::fprintf(out, "%d\t%d\t%s\t%s\t%.4f\t%d\t%s\n", stage, f.Allowance, f.Layout.c_str(),
               f.Steps.c_str(), f.Score, f.Style, f.Figures.c_str());
  return std::fclose(out) == 0;
}

// The rows carry no stage number. Each row's place in the array is its stage, taken in the map's
// ascending order, so a gap in the map would shift every later stage.
bool WriteTable(const std::string& path, const std::map<int, FinishedStage>& stages,
                uint64_t seed) {
  std::string text =
      "// The stage table: push allowance and run-length-coded layout of stages 0 to 600, in stage "
      "order.\n// Written by tools/stagegen with seed " +
      std::to_string(seed) +
      "; regenerate it with that tool rather than by hand.\n#include \"stage_table.h\"\n\n"
      "const StageEntry kStageTable[kStageCount] = {\n";
  for (const auto& [number, f] : stages) {
    text += "{" + std::to_string(f.Allowance) + ", \"" + f.Layout + "\"},\n";
  }
  return WriteLines(path, text + "};\n");
}

bool WriteSolutions(const std::string& path, const std::map<int, FinishedStage>& stages) {
  std::string text;
  for (const auto& [number, f] : stages) text += std::to_string(number) + " " + f.Steps + "\n";
  return WriteLines(path, text);
}

bool WriteFigures(const std::string& path, const std::map<int, FinishedStage>& stages) {
  std::string text = std::string(kFiguresHeader) + "\n";
  for (const auto& [number, f] : stages) {
    // The level is recomputed from the stage number here rather than stored in the figures line.
    text += std::to_string(number) + " " + std::to_string(LevelOf(number)) + " " + f.Figures + "\n";
  }
  return WriteLines(path, text);
}
