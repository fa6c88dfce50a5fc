// Stage generator: makes stages 1 to 600 by the plan and writes the stage table, the certificates
// and the figures report. Each stage has its own seed (the run's seed plus the stage number), so
// the output does not depend on how the stages are shared out among threads; finished stages go
// to a checkpoint file at once, and a run started again with it carries on where it stopped.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "judge.h"
#include "plan.h"
#include "stage_files.h"

namespace {

using namespace Rules;

const char* const kUsage =
    "usage: stagegen SEED TABLE_FILE SOLUTIONS_FILE [--checkpoint FILE] [--figures FILE]\n"
    "                [--threads N] [--stages FIRST LAST] [--keep OLD_TABLE]\n"
    "Generates stages 1 to 600 from SEED (stage s from seed SEED + s) and, once every stage is\n"
    "done, writes the stage table (stage 0 first), one certificate line `N STEPS` a stage and the\n"
    "figures report. Finished stages are appended to the checkpoint file, and a run given the "
    "same\n"
    "checkpoint skips them; a checkpoint of another seed is refused (remove one made before a\n"
    "change to the generator). --stages makes only that range (a trial run; nothing is written but\n"
    "the checkpoint and figures). --keep makes no stage: every stage the checkpoint lacks is\n"
    "taken, judged, from the old table, so a run cut short still writes a whole table.\n"
    "The same seed writes the same files. From the source folder:\n"
    "  build/tools/stagegen/stagegen 5764 game/stages/stage_table.cpp game/stages/solutions.txt "
    "\\\n"
    "      --figures docs/stage_figures.txt --checkpoint /tmp/stagegen.checkpoint\n";

constexpr int kStageZeroAllowance = 5;
const char* const kStageZeroLayout =
    "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00B0BgF00B0B0"
    "L0CcQ010QcM25eMeZZV";
// Rooms tried for one stage before the generator gives up on it.
constexpr int kMaxRooms = 3000;
constexpr int kPlanTries = 2;

struct Options {
  uint64_t Seed = 0;
  std::string Table, Solutions, Checkpoint, Figures, KeepTable;
  int Threads = 2;
  int First = 1, Last = kStageCount - 1;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 4) return false;
  char* end = nullptr;
  errno = 0;
  o.Seed = std::strtoull(argv[1], &end, 10);
  if (errno != 0 || end == argv[1] || *end != '\0') return false;
  o.Table = argv[2];
  o.Solutions = argv[3];
  for (int i = 4; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--checkpoint" && hasValue) {
      o.Checkpoint = argv[++i];
    } else if (flag == "--figures" && hasValue) {
      o.Figures = argv[++i];
    } else if (flag == "--threads" && hasValue) {
      o.Threads = std::max(1, std::atoi(argv[++i]));
    } else if (flag == "--keep" && hasValue) {
      o.KeepTable = argv[++i];
    } else if (flag == "--stages" && i + 2 < argc) {
      o.First = std::max(1, std::atoi(argv[++i]));
      o.Last = std::min(kStageCount - 1, std::atoi(argv[++i]));
    } else {
      return false;
    }
  }
  return true;
}

// The kept stage of the plan's acceptable candidates: the hardest-judged, or for a gentle stage
// the mildest.
// A plan that gives no stage in kMaxRooms rooms is tried again a push shorter, from where the
// random numbers stopped, so the run does not end without a stage.
bool MakeStage(int stage, uint64_t seed, Candidate& kept, int& rooms) {
  StagePlan plan = PlanFor(stage);
  Random rng(seed + static_cast<uint64_t>(stage));
  std::vector<Candidate> found;
  size_t states = 0;
  rooms = 0;
  for (int tries = 0; found.empty() && tries < kPlanTries; ++tries, --plan.Pushes) {
    for (int r = 0; int(found.size()) < plan.Candidates && r < kMaxRooms; ++r, ++rooms) {
      Candidate c;
      if (TryRoom(rng, plan, c, states)) found.push_back(c);
    }
  }
  if (found.empty()) return false;
  const auto milder = [](const Candidate& a, const Candidate& b) { return a.M.Score < b.M.Score; };
  kept = plan.Gentle ? *std::min_element(found.begin(), found.end(), milder)
                     : *std::max_element(found.begin(), found.end(), milder);
  return true;
}

FinishedStage StageZero() {
  Stage stage;
  DecodeStage(kStageZeroLayout, stage, nullptr);
  Candidate c;
  JudgeStage(stage, kStageZeroAllowance, c);
  FinishedStage f = Finish(c, 0);
  f.Layout = kStageZeroLayout;  // the designed row, exactly as written
  return f;
}

// The stages the checkpoint lacks, taken from an old table (rows `{allowance, "layout"},`) and
// judged afresh (lightly: they keep their place, unordered); false when a row has no solution
// within its allowance.
bool KeepOldStages(const Options& o, std::map<int, FinishedStage>& done) {
  std::ifstream in(o.KeepTable);
  const std::regex row(R"re(^\s*\{\s*(\d+)\s*,\s*"([^"]*)"\s*\},)re");
  std::string line;
  int s = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const int number = s++;
    if (number < o.First || number > o.Last || done.count(number) > 0) continue;
    Stage stage;
    Candidate c;
    if (!DecodeStage(m[2].str(), stage, nullptr) ||
        !JudgeKeptStage(stage, std::atoi(m[1].str().c_str()), c)) {
      std::fprintf(stderr, "stage %d of %s has no solution\n", number, o.KeepTable.c_str());
      ok = false;
      continue;
    }
    done[number] = Finish(c, 0);
    std::fprintf(stderr, "stage %d kept from %s\n", number, o.KeepTable.c_str());
  }
  return ok;
}

std::vector<int> StagesToMake(const Options& o, const std::map<int, FinishedStage>& done) {
  std::vector<int> todo;
  // The level grid's stages first, hardest first, so the long stages do not all land at the end
  // of the run on one thread, and a run cut short has the stages that are played.
  for (int s = std::min(o.Last, kLastGridStage); s >= o.First; --s) {
    if (done.count(s) == 0) todo.push_back(s);
  }
  for (int s = o.Last; s > kLastGridStage && s >= o.First; --s) {
    if (done.count(s) == 0) todo.push_back(s);
  }
  return todo;
}

bool RunStages(const Options& o, std::map<int, FinishedStage>& done) {
  const std::vector<int> todo = StagesToMake(o, done);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  const auto began = std::chrono::steady_clock::now();
  size_t finished = 0;
  const auto work = [&]() {
    for (size_t i = next++; i < todo.size(); i = next++) {
      const int s = todo[i];
      const auto start = std::chrono::steady_clock::now();
      Candidate c;
      int rooms = 0;
      const bool made = MakeStage(s, o.Seed, c, rooms);
      const auto now = std::chrono::steady_clock::now();
      const double took = std::chrono::duration<double>(now - start).count();
      const double total = std::chrono::duration<double>(now - began).count();
      std::lock_guard<std::mutex> guard(lock);
      if (!made) {
        std::fprintf(stderr, "stage %d: no stage after %d rooms\n", s, rooms);
        failed = true;
        continue;
      }
      const FinishedStage f = Finish(c, rooms);
      done[s] = f;
      if (!o.Checkpoint.empty() && !AppendCheckpoint(o.Checkpoint, o.Seed, s, f)) {
        std::fprintf(stderr, "cannot add stage %d to %s\n", s, o.Checkpoint.c_str());
      }
      ++finished;
      std::fprintf(stderr, "[%zu/%zu %.0f s] stage %d: %d pushes, %zu states, %d rooms, %.1f s\n",
                   finished, todo.size(), total, s, c.M.Pushes, c.M.Visited, rooms, took);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < o.Threads; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  return !failed;
}

// Stages are made in the plan's slots; within each group of the grid's levels that share a spare
// and the presence of holes they are then put in order of their difficulty score, so it rises
// level by level. A stage whose style equals its predecessor's swaps with the nearest later one that does
// not, so neighbouring stages do not look alike.
const std::vector<std::pair<int, int>> kOrderGroups = {
    {1, 3}, {4, 59}, {60, 79}, {80, 399}, {400, kLastGridStage}};
constexpr int kStyleLookAhead = 4;

// Within a group sorted by score, the stages that score above everything of the next group would
// lift the group's last levels above the next group's first. They go on top of the last levels
// instead, two a level at most (a level's lower quarter rests on its two lowest stages), and the
// rest keep rising below them.
void LiftNoEnd(std::vector<FinishedStage>& group, double nextLeast) {
  constexpr size_t kMostLifted = 2;
  const size_t levels = group.size() / kStagesPerLevel;
  size_t high = 0;
  while (high < levels * kMostLifted && group[group.size() - 1 - high].Score > nextLeast) ++high;
  std::vector<size_t> lifted(levels, 0);
  for (size_t left = high, level = levels; left > 0; --level) {
    lifted[level - 1] = std::min(left, kMostLifted);
    left -= lifted[level - 1];
  }
  const std::vector<FinishedStage> sorted = group;
  size_t nextLow = 0, nextHigh = sorted.size() - high;
  group.clear();
  for (size_t level = 0; level < levels; ++level) {
    for (size_t i = 0; i < kStagesPerLevel; ++i) {
      const bool top = i >= kStagesPerLevel - lifted[level];
      group.push_back(sorted[top ? nextHigh++ : nextLow++]);
    }
  }
}

void OrderByScore(std::map<int, FinishedStage>& done) {
  const auto byScore = [](const FinishedStage& a, const FinishedStage& b) {
    return a.Score < b.Score;
  };
  for (size_t g = 0; g < kOrderGroups.size(); ++g) {
    const auto [first, last] = kOrderGroups[g];
    std::vector<FinishedStage> group;
    for (int s = first; s <= last; ++s) group.push_back(done.at(s));
    std::stable_sort(group.begin(), group.end(), byScore);
    if (g + 1 < kOrderGroups.size() && group.size() % kStagesPerLevel == 0) {
      double nextLeast = 1e9;
      for (int s = kOrderGroups[g + 1].first; s <= kOrderGroups[g + 1].second; ++s) {
        nextLeast = std::min(nextLeast, done.at(s).Score);
      }
      LiftNoEnd(group, nextLeast);
    }
    for (size_t i = 1; i < group.size(); ++i) {
      if (group[i].Style != group[i - 1].Style) continue;
      for (size_t j = i + 1; j < group.size() && j <= i + kStyleLookAhead; ++j) {
        if (group[j].Style == group[i - 1].Style) continue;
        std::rotate(group.begin() + long(i), group.begin() + long(j), group.begin() + long(j) + 1);
        break;
      }
    }
    for (int s = first; s <= last; ++s) done[s] = group[size_t(s - first)];
  }
}

// Stages of a level from 11 on that score below the lower quarter of the level ten before.
int OrderOutliers(const std::map<int, FinishedStage>& done) {
  int outliers = 0;
  for (int level = 11; level <= kLastGridLevel; ++level) {
    std::vector<double> before;
    for (int i = 0; i < kStagesPerLevel; ++i) {
      before.push_back(done.at((level - 11) * kStagesPerLevel + i).Score);
    }
    std::sort(before.begin(), before.end());
    const double quarter = before[0] + (before[1] - before[0]) * 0.75;
    for (int i = 0; i < kStagesPerLevel; ++i) {
      const int s = (level - 1) * kStagesPerLevel + i;
      if (done.at(s).Score >= quarter) continue;
      std::fprintf(stderr, "stage %d (level %d) scores %.2f, below %.2f of level %d\n", s, level,
                   done.at(s).Score, quarter, level - 10);
      ++outliers;
    }
  }
  return outliers;
}

// No two rooms alike, mirror images included.
bool AllRoomsDiffer(const std::map<int, FinishedStage>& done) {
  std::map<std::string, int> seen;
  bool ok = true;
  for (const auto& [s, f] : done) {
    const auto [at, fresh] = seen.emplace(f.RoomKey, s);
    if (fresh) continue;
    std::fprintf(stderr, "stage %d has the room of stage %d\n", s, at->second);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const auto began = std::chrono::steady_clock::now();
  std::map<int, FinishedStage> done;
  if (!o.Checkpoint.empty()) {
    const auto kept = ReadCheckpoint(o.Checkpoint, o.Seed);
    if (!kept) {
      std::fprintf(stderr, "%s was made with another seed\n", o.Checkpoint.c_str());
      return 2;
    }
    done = *kept;
  }
  std::fprintf(stderr, "%zu stages from the checkpoint\n", done.size());
  done[0] = StageZero();
  const bool made = o.KeepTable.empty() ? RunStages(o, done) : KeepOldStages(o, done);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "%.1f s\n", seconds);
  const bool wholeSet = o.First == 1 && o.Last == kStageCount - 1;
  if (wholeSet && int(done.size()) == kStageCount) {
    OrderByScore(done);
    std::fprintf(stderr, "%d stages below the lower quarter of their level ten before\n",
                 OrderOutliers(done));
  }
  if (!o.Figures.empty() && !WriteFigures(o.Figures, done)) {
    std::fprintf(stderr, "cannot write %s\n", o.Figures.c_str());
    return 1;
  }
  if (!made || !AllRoomsDiffer(done)) return 1;
  // A trial run over part of the set writes no table, whatever the checkpoint held.
  if (!wholeSet || int(done.size()) < kStageCount) return 0;
  if (!WriteTable(o.Table, done, o.Seed) || !WriteSolutions(o.Solutions, done)) {
    std::fprintf(stderr, "cannot write the table or the certificates\n");
    return 1;
  }
  return 0;
}
