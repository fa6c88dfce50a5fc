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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "judge.h"
#include "plan.h"
#include "play_order.h"
#include "set_report.h"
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
    "Once every stage is there, the play order fills the grid's levels from them in rising\n"
    "search work per push, each judged again at its level's spare, and the set's figures per\n"
    "band are printed; a kept stage takes its style from the figures file being replaced.\n"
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
// the mildest; a candidate scoring below zero (more best solutions than states searched) is too
// loose to keep. A plan that gives no stage in kMaxRooms rooms is tried again by its retry step,
// from where the random numbers stopped, so the run does not end without a stage.
constexpr double kLeastScore = 0;

bool MakeStage(int stage, uint64_t seed, Candidate& kept, int& rooms) {
  StagePlan plan = PlanFor(stage);
  Random rng(seed + static_cast<uint64_t>(stage));
  std::vector<Candidate> found;
  size_t states = 0;
  rooms = 0;
  for (int tries = 0; found.empty() && tries < kPlanTries;
       ++tries, plan.Pushes += plan.RetryStep) {
    for (int r = 0; int(found.size()) < plan.Candidates && r < kMaxRooms; ++r, ++rooms) {
      Candidate c;
      if (TryRoom(rng, plan, c, states) && c.M.Score >= kLeastScore) found.push_back(c);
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

// The room style and rooms tried of each stage in a figures report written before, by stage; none
// when there is no such report.
std::map<int, std::pair<int, int>> ReportedStyles(const std::string& path) {
  std::map<int, std::pair<int, int>> styles;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::map<std::string, size_t> column;
  std::istringstream header(line);
  for (std::string name; header >> name;) column.emplace(name, column.size());
  if (!column.count("stage") || !column.count("style") || !column.count("rooms")) return styles;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    if (f.size() != column.size()) continue;
    styles[std::atoi(f[column["stage"]].c_str())] = {std::atoi(f[column["style"]].c_str()),
                                                     std::atoi(f[column["rooms"]].c_str())};
  }
  return styles;
}

// The stages the checkpoint lacks, taken from an old table (rows `{allowance, "layout"},`) and
// judged afresh (lightly), with their style and rooms tried from the figures report the run will
// replace; false when a row has no solution within its allowance.
bool KeepOldStages(const Options& o, std::map<int, FinishedStage>& done) {
  const std::map<int, std::pair<int, int>> styles = ReportedStyles(o.Figures);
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
    const auto style = styles.find(number);
    if (style != styles.end()) c.Style = RoomStyle(style->second.first);
    done[number] = Finish(c, style != styles.end() ? style->second.second : 0);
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

bool MakeStages(const Options& o, const std::vector<int>& todo,
                std::map<int, FinishedStage>& done) {
  return RunInParallel(o, todo, [&](int s, Outcome& out) {
    out.Changed = MakeStage(s, o.Seed, out.Stage, out.Rooms);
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
    out.Changed = MakeStage(s, o.Seed, out.Stage, out.Rooms);
    return out.Changed;
  }, done);
}

// Runs work(0) .. work(count - 1) on the option's threads.
void ParallelFor(const Options& o, size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < o.Threads; ++t) {
    threads.emplace_back([&]() {
      for (size_t i = next++; i < count; i = next++) work(i);
    });
  }
  for (std::thread& t : threads) t.join();
}

// Puts the made stages in play order, each judged again at its seat's allowance, and prints the
// figures of the ordered set; false when the order cannot fill the grid.
bool SeatStages(const Options& o, const std::map<int, FinishedStage>& done,
                std::map<int, FinishedStage>& played) {
  std::vector<int> slots;
  for (const auto& [s, f] : done) {
    if (s > 0) slots.push_back(s);
  }
  std::vector<PoolStage> described(slots.size());
  ParallelFor(o, slots.size(), [&](size_t i) { described[i] = Describe(done.at(slots[i])); });
  std::map<int, PoolStage> pool;
  for (size_t i = 0; i < slots.size(); ++i) pool[slots[i]] = described[i];
  const std::vector<Seat> seats = PlayOrder(done, pool);
  if (seats.empty()) return false;
  std::vector<SeatFigures> figures(seats.size());
  std::vector<FinishedStage> seated(seats.size());
  ParallelFor(o, seats.size(), [&](size_t at) {
    seated[at] = JudgeSeat(done.at(seats[at].Slot), seats[at].Allowance, figures[at]);
  });
  for (size_t at = 0; at < seats.size(); ++at) played[int(at)] = seated[at];
  figures.resize(kLastGridStage + 1);
  ReportSet(figures);
  return true;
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
  bool made = o.KeepTable.empty() ? MakeStages(o, StagesToMake(o, done), done)
                                  : KeepOldStages(o, done);
  if (made && o.Review) made = ReviewStages(o, done);
  const bool wholeSet = o.First == 1 && o.Last == kStageCount - 1;
  const bool complete = int(done.size()) == kStageCount;
  std::fprintf(stderr, "%.1f s\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  std::map<int, FinishedStage> played = done;
  if (wholeSet && complete && !SeatStages(o, done, played)) {
    std::fprintf(stderr, "no play order fills the grid\n");
    return 1;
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
