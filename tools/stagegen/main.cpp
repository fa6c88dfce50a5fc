// Stage generator: makes stages 1 to 600 by the plan and writes the stage table, the certificates
// and the figures report. Each stage has its own seed (the run's seed plus the stage number), so
// the output does not depend on how the stages are shared out among threads; finished stages go
// to a checkpoint file at once, and a run started again with it carries on where it stopped.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
    "                [--threads N] [--stages FIRST LAST] [--keep OLD_TABLE] [--review]\n"
    "Generates stages 1 to 600 from SEED (stage s from seed SEED + s) and, once every stage is\n"
    "done, writes the stage table (stage 0 first), one certificate line `N STEPS` a stage and the\n"
    "figures report. Finished stages are appended to the checkpoint file, and a run given the\n"
    "same checkpoint skips them; a checkpoint of another seed is refused. --stages makes only\n"
    "that range (a trial run; nothing is written but the checkpoint and figures). --keep makes\n"
    "no stage: every stage the checkpoint lacks is taken, judged, from the old table, so a run cut\n"
    "short still writes a whole table. --review judges the checkpoint's stages again by the\n"
    "present rules and makes again any stage that no longer keeps them.\n"
    "Once every stage is made, a group's first stages that would score below the levels ten\n"
    "before are made again with that floor.\n"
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
constexpr int kPlanTries = 3;

struct Options {
  uint64_t Seed = 0;
  std::string Table, Solutions, Checkpoint, Figures, KeepTable;
  int Threads = 2;
  bool Review = false;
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
    } else if (flag == "--review") {
      o.Review = true;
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
// the mildest. A stage made again to lift its level's floor must score at least `minScore`.
// A plan that gives no stage in kMaxRooms rooms is tried again by its retry step (a push longer
// when the stage must reach a floor), from where the random numbers stopped, so the run does not
// end without a stage.
bool MakeStage(int stage, uint64_t seed, double minScore, Candidate& kept, int& rooms) {
  StagePlan plan = PlanFor(stage);
  plan.MinScore = minScore;
  const int retryStep = minScore > 0 ? 1 : plan.RetryStep;
  Random rng(seed + static_cast<uint64_t>(stage));
  std::vector<Candidate> found;
  size_t states = 0;
  rooms = 0;
  for (int tries = 0; found.empty() && tries < kPlanTries; ++tries, plan.Pushes += retryStep) {
    for (int r = 0; int(found.size()) < plan.Candidates && r < kMaxRooms; ++r, ++rooms) {
      Candidate c;
      if (TryRoom(rng, plan, c, states) && c.M.Score >= plan.MinScore) found.push_back(c);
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

// What a run did with one stage: made it anew (Changed), or kept it as it was.
struct Outcome {
  bool Changed = false;
  Candidate Stage;
  int Rooms = 0;
};

// Works out `todo` on the option's threads, one stage at a time; every changed stage lands in
// `done` and the checkpoint at once. False when some stage could not be made.
bool RunInParallel(const Options& o, const std::vector<int>& todo,
                   const std::function<bool(int, Outcome&)>& make,
                   std::map<int, FinishedStage>& done) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  const auto began = std::chrono::steady_clock::now();
  size_t finished = 0;
  const auto work = [&]() {
    for (size_t i = next++; i < todo.size(); i = next++) {
      const int s = todo[i];
      const auto start = std::chrono::steady_clock::now();
      Outcome out;
      const bool made = make(s, out);
      const auto now = std::chrono::steady_clock::now();
      const double took = std::chrono::duration<double>(now - start).count();
      const double total = std::chrono::duration<double>(now - began).count();
      std::lock_guard<std::mutex> guard(lock);
      ++finished;
      if (!made) {
        std::fprintf(stderr, "stage %d: no stage after %d rooms\n", s, out.Rooms);
        failed = true;
        continue;
      }
      if (!out.Changed) continue;
      const FinishedStage f = Finish(out.Stage, out.Rooms);
      done[s] = f;
      if (!o.Checkpoint.empty() && !AppendCheckpoint(o.Checkpoint, o.Seed, s, f)) {
        std::fprintf(stderr, "cannot add stage %d to %s\n", s, o.Checkpoint.c_str());
      }
      const Measure& m = out.Stage.M;
      std::fprintf(stderr, "[%zu/%zu %.0f s] stage %d: %d pushes, %zu states, score %.2f, ",
                   finished, todo.size(), total, s, m.Pushes, m.Visited, m.Score);
      std::fprintf(stderr, "%d rooms, %.1f s\n", out.Rooms, took);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < o.Threads; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  return !failed;
}

bool MakeStages(const Options& o, const std::vector<int>& todo, double minScore,
                std::map<int, FinishedStage>& done) {
  return RunInParallel(o, todo, [&](int s, Outcome& out) {
    out.Changed = MakeStage(s, o.Seed, minScore, out.Stage, out.Rooms);
    return out.Changed;
  }, done);
}

// Brings stages made under older rules up to the present ones: each is judged again, and one that
// no longer keeps the rules is made again, as a fresh run would make it.
bool ReviewStages(const Options& o, std::map<int, FinishedStage>& done) {
  std::vector<int> todo;
  for (int s = std::max(1, o.First); s <= o.Last; ++s) {
    if (done.count(s) > 0) todo.push_back(s);
  }
  const std::map<int, FinishedStage> before = done;
  return RunInParallel(o, todo, [&](int s, Outcome& out) {
    const FinishedStage& f = before.at(s);
    Stage stage;
    DecodeStage(f.Layout, stage, nullptr);
    if (Review(PlanFor(s), stage, f.Allowance, RoomStyle(f.Style), out.Stage)) return true;
    out.Changed = MakeStage(s, o.Seed, 0, out.Stage, out.Rooms);
    return out.Changed;
  }, done);
}

// Stages are made in the plan's slots; within each group of the grid's levels that share a spare
// and the presence of holes they are then put in order of their difficulty score. A level's two
// lowest stages set how easy it looks (its lower quarter), so every level takes two "floor"
// stages, in rising order, from the lower part of the group's close rooms; its other two are the
// remaining close rooms and the open rooms, each in rising order and spread evenly over the
// levels. The floor of the levels rises steadily, the hardest stages do not pile up in the
// group's last levels (where the next group's first levels would have to top them), and every
// band of levels has more close rooms than open ones, so most of its stages use most of their
// room.
struct Group {
  int First, Last;  // stages
};
const Group kOrderGroups[] = {{1, 3}, {4, 59}, {60, 79}, {80, 399}, {400, kLastGridStage}};
constexpr int kLevelsCompared = 10;
constexpr size_t kFloorStages = 2;

// Puts stage slots in rising order of score; equal scores keep their order.
void SortByScore(const std::map<int, FinishedStage>& done, std::vector<int>& slots) {
  std::stable_sort(slots.begin(), slots.end(),
                   [&](int a, int b) { return done.at(a).Score < done.at(b).Score; });
}

std::vector<int> SlotsByScore(const std::map<int, FinishedStage>& done, const Group& g) {
  std::vector<int> slots;
  for (int s = g.First; s <= g.Last; ++s) slots.push_back(s);
  SortByScore(done, slots);
  return slots;
}

// Same-looking neighbours among four stages placed after `before`.
int Repeats(const std::map<int, FinishedStage>& done, int before, const std::array<int, 4>& q) {
  int repeats = 0;
  for (int i = 0; i < 4; ++i) {
    repeats += done.at(i == 0 ? before : q[i - 1]).Style == done.at(q[i]).Style ? 1 : 0;
  }
  return repeats;
}

// The four stages of a level placed after `before` in the order with fewest same-looking
// neighbours.
void PlaceLevel(const std::map<int, FinishedStage>& done, std::array<int, 4> q, int at,
                std::map<int, int>& order) {
  std::sort(q.begin(), q.end());
  std::array<int, 4> best = q;
  do {
    if (Repeats(done, order[at - 1], q) < Repeats(done, order[at - 1], best)) best = q;
  } while (std::next_permutation(q.begin(), q.end()));
  for (int i = 0; i < 4; ++i) order[at + i] = best[size_t(i)];
}

void OrderGroup(const std::map<int, FinishedStage>& done, const Group& g,
                std::map<int, int>& order) {
  const std::vector<int> sorted = SlotsByScore(done, g);
  const size_t levels = sorted.size() / kStagesPerLevel;
  if (sorted.size() % kStagesPerLevel != 0) {
    for (size_t i = 0; i < sorted.size(); ++i) order[g.First + int(i)] = sorted[i];
    return;
  }
  std::vector<int> close, open;
  for (const int s : sorted) (IsOpen(RoomStyle(done.at(s).Style)) ? open : close).push_back(s);
  // Floor stages: the lowest close rooms (open ones only if a group had too few close ones).
  std::vector<int> floor(close.begin(),
                         close.begin() + long(std::min(close.size(), levels * kFloorStages)));
  close.erase(close.begin(), close.begin() + long(floor.size()));
  while (floor.size() < levels * kFloorStages) {
    floor.push_back(open.front());
    open.erase(open.begin());
  }
  SortByScore(done, floor);
  const int others = kStagesPerLevel - int(kFloorStages);
  int c = 0, o = 0;
  for (size_t level = 0; level < levels; ++level) {
    // Close rooms due by the end of this level, were they spread evenly, and at least what the
    // open rooms left cannot fill.
    const int due = int((close.size() * (level + 1) + levels / 2) / levels);
    const int fromClose = std::clamp(due - c, others - (int(open.size()) - o), others);
    std::array<int, 4> q{floor[kFloorStages * level], floor[kFloorStages * level + 1], 0, 0};
    for (int i = 0; i < others; ++i) {
      q[kFloorStages + size_t(i)] = i < fromClose ? close[size_t(c++)] : open[size_t(o++)];
    }
    PlaceLevel(done, q, g.First + int(level) * kStagesPerLevel, order);
  }
}

// The stage numbers in play order: position -> the slot whose stage goes there.
std::map<int, int> PlayOrder(const std::map<int, FinishedStage>& done) {
  std::map<int, int> order;
  for (const auto& [s, f] : done) order[s] = s;
  for (const Group& g : kOrderGroups) OrderGroup(done, g, order);
  return order;
}

// The lower quarter of a level's scores in play order.
double LowerQuarter(const std::map<int, FinishedStage>& done, const std::map<int, int>& order,
                    int level) {
  std::vector<double> scores;
  for (int i = 0; i < kStagesPerLevel; ++i) {
    scores.push_back(done.at(order.at((level - 1) * kStagesPerLevel + i)).Score);
  }
  std::sort(scores.begin(), scores.end());
  return scores[0] + (scores[1] - scores[0]) * 0.75;
}

// Stages of a level from 11 on that score below the lower quarter of the level ten before.
int OrderOutliers(const std::map<int, FinishedStage>& done, const std::map<int, int>& order) {
  int outliers = 0;
  for (int level = kLevelsCompared + 1; level <= kLastGridLevel; ++level) {
    const double quarter = LowerQuarter(done, order, level - kLevelsCompared);
    for (int i = 0; i < kStagesPerLevel; ++i) {
      const int at = (level - 1) * kStagesPerLevel + i;
      const double score = done.at(order.at(at)).Score;
      if (score >= quarter) continue;
      std::fprintf(stderr, "stage %d (level %d) scores %.2f, below %.2f of level %d\n", at, level,
                   score, quarter, level - kLevelsCompared);
      ++outliers;
    }
  }
  return outliers;
}

// Within a group the order keeps every level above the lower quarter of the level ten before;
// across a group's start it cannot when the group's lowest stages score below the previous
// group's. The stages of the group's first levels that fall short are made again with a floor
// (the highest quarter they must reach), and the group ordered again, until none falls short.
constexpr int kRaiseRounds = 6;

bool RaiseFloors(const Options& o, std::map<int, FinishedStage>& done) {
  bool ok = true;
  for (const Group& g : kOrderGroups) {
    const int firstLevel = LevelOf(g.First);
    for (int round = 0; round < kRaiseRounds; ++round) {
      const std::map<int, int> order = PlayOrder(done);
      std::vector<int> low;
      double floor = 0;
      for (int level = std::max(firstLevel, kLevelsCompared + 1);
           level < firstLevel + kLevelsCompared && level <= LevelOf(g.Last); ++level) {
        const double quarter = LowerQuarter(done, order, level - kLevelsCompared);
        for (int i = 0; i < kStagesPerLevel; ++i) {
          const int slot = order.at((level - 1) * kStagesPerLevel + i);
          if (done.at(slot).Score >= quarter) continue;
          low.push_back(slot);
          floor = std::max(floor, quarter);
        }
      }
      if (low.empty()) break;
      std::fprintf(stderr, "levels %d on: %zu stages made again to score at least %.2f\n",
                   firstLevel, low.size(), floor);
      if (!MakeStages(o, low, floor, done)) {
        ok = false;
        break;
      }
    }
  }
  return ok;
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
  bool made = o.KeepTable.empty() ? MakeStages(o, StagesToMake(o, done), 0, done)
                                  : KeepOldStages(o, done);
  if (made && o.Review) made = ReviewStages(o, done);
  const bool wholeSet = o.First == 1 && o.Last == kStageCount - 1;
  const bool complete = int(done.size()) == kStageCount;
  if (made && wholeSet && complete && o.KeepTable.empty()) made = RaiseFloors(o, done);
  std::fprintf(stderr, "%.1f s\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  std::map<int, FinishedStage> played = done;
  if (wholeSet && complete) {
    const std::map<int, int> order = PlayOrder(done);
    for (const auto& [at, slot] : order) played[at] = done.at(slot);
    std::fprintf(stderr, "%d stages below the lower quarter of their level ten before\n",
                 OrderOutliers(done, order));
  }
  if (!o.Figures.empty() && !WriteFigures(o.Figures, played)) {
    std::fprintf(stderr, "cannot write %s\n", o.Figures.c_str());
    return 1;
  }
  if (!made || !AllRoomsDiffer(played)) return 1;
  // A trial run over part of the set writes no table, whatever the checkpoint held.
  if (!wholeSet || !complete) return 0;
  if (!WriteTable(o.Table, played, o.Seed) || !WriteSolutions(o.Solutions, played)) {
    std::fprintf(stderr, "cannot write the table or the certificates\n");
    return 1;
  }
  return 0;
}
