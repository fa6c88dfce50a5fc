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
#include <mutex>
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
    "                [--threads N] [--stages FIRST LAST]\n"
    "Generates stages 1 to 600 from SEED (stage s from seed SEED + s) and, once every stage is\n"
    "done, writes the stage table (stage 0 first), one certificate line `N STEPS` a stage and the\n"
    "figures report. Finished stages are appended to the checkpoint file, and a run given the "
    "same\n"
    "checkpoint skips them; a checkpoint of another seed is refused (remove one made before a\n"
    "change to the generator). --stages makes only that range (a trial run; nothing is written but\n"
    "the checkpoint and figures). The same seed writes the same files. From the source folder:\n"
    "  build/tools/stagegen/stagegen 5762 game/stages/stage_table.cpp game/stages/solutions.txt "
    "\\\n"
    "      --figures docs/stage_figures.txt --checkpoint /tmp/stagegen.checkpoint\n";

constexpr int kStageZeroAllowance = 5;
const char* const kStageZeroLayout =
    "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00B0BgF00B0B0"
    "L0CcQ010QcM25eMeZZV";
// Rooms tried for one stage before the generator gives up on it.
constexpr int kMaxRooms = 3000;

struct Options {
  uint64_t Seed = 0;
  std::string Table, Solutions, Checkpoint, Figures;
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
bool MakeStage(int stage, uint64_t seed, Candidate& kept, int& rooms) {
  const StagePlan plan = PlanFor(stage);
  Random rng(seed + static_cast<uint64_t>(stage));
  std::vector<Candidate> found;
  size_t states = 0;
  for (rooms = 0; int(found.size()) < plan.Candidates && rooms < kMaxRooms; ++rooms) {
    Candidate c;
    if (TryRoom(rng, plan, c, states)) found.push_back(c);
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
  FinishedStage f = Finish(0, c, 0);
  f.Layout = kStageZeroLayout;  // the designed row, exactly as written
  return f;
}

std::vector<int> StagesToMake(const Options& o, const std::map<int, FinishedStage>& done) {
  std::vector<int> todo;
  // Hardest first, so the long stages do not all land at the end of the run on one thread.
  for (int s = o.Last; s >= o.First; --s) {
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
      const FinishedStage f = Finish(s, c, rooms);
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
  const bool made = RunStages(o, done);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "%.1f s\n", seconds);
  if (!o.Figures.empty() && !WriteFigures(o.Figures, done)) {
    std::fprintf(stderr, "cannot write %s\n", o.Figures.c_str());
    return 1;
  }
  if (!made || !AllRoomsDiffer(done)) return 1;
  // A trial run over part of the set writes no table, whatever the checkpoint held.
  const bool wholeSet = o.First == 1 && o.Last == kStageCount - 1;
  if (!wholeSet || int(done.size()) < kStageCount) return 0;
  if (!WriteTable(o.Table, done, o.Seed) || !WriteSolutions(o.Solutions, done)) {
    std::fprintf(stderr, "cannot write the table or the certificates\n");
    return 1;
  }
  return 0;
}
