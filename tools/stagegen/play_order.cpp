// Fills the grid's positions one by one, each with the stage of least search work per push that
// the position allows; the rules below say what a position allows, and give way in a fixed
// order when no stage is left that keeps them all.
#include "play_order.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "judge.h"
#include "layout.h"
#include "plan.h"
#include "stage_figures.h"
#include "statistics.h"

namespace {

using namespace Rules;

constexpr int kShortLevels = 10;  // levels whose stages stay short
constexpr int kShortLeast = 5, kShortMost = 8;
// A stage that brings an idea not met before is this short, so the idea is seen plainly.
constexpr int kIntroMost = 6;
constexpr double kMostComboShare = 0.25;
// Stages whose certificate touches less of the room than this are open rooms; a band keeps them
// under half, so its median stage uses most of its room.
constexpr double kUsedRoom = 0.6;
constexpr double kMostOpenShare = 0.45;
// From the first hole level, at least this share of the stages placed so far has holes.
constexpr double kLeastHoleShare = 0.36;
// The grid's rooms keep this many cells on average: close rooms are trimmed to their solution,
// open ones keep room to move round it.
constexpr double kMeanCells = 85.5;

int WindowOf(int level) { return (level - 1) / kWindowLevels; }

int WindowStages(int window) {
  const int first = window * kWindowLevels + 1;
  const int last = std::min(first + kWindowLevels - 1, kLastGridLevel);
  return (last - first + 1) * kStagesPerLevel - (window == 0 ? 1 : 0);
}


int BandOf(int level) {
  int band = 0;
  for (size_t b = 0; b < kBandStarts.size(); ++b) band = level >= kBandStarts[b] ? int(b) : band;
  return band;
}

int BandStages(int band) {
  const int next = band + 1 < int(kBandStarts.size()) ? kBandStarts[size_t(band) + 1]
                                                      : kLastGridLevel + 1;
  return (next - kBandStarts[size_t(band)]) * kStagesPerLevel;
}

// Pairs of ideas a stage shows, as bits of a 10 x 10 table.
std::vector<int> PairsOf(IdeaSet ideas) {
  std::vector<int> pairs;
  for (int a = 0; a < kIdeaCount; ++a) {
    for (int b = a + 1; b < kIdeaCount; ++b) {
      if (HasIdea(ideas, Idea(a)) && HasIdea(ideas, Idea(b))) pairs.push_back(a * kIdeaCount + b);
    }
  }
  return pairs;
}

// What the positions filled so far hold.
struct Placed {
  IdeaSet Seen = 0;
  std::vector<uint8_t> SeenPairs = std::vector<uint8_t>(kIdeaCount * kIdeaCount, 0);
  std::map<std::pair<int, IdeaSet>, int> Combos;  // (band, ideas) -> stages
  std::map<int, int> Open;                        // band -> open rooms
  int FromHoleLevel = 0, WithHoles = 0;
  int Stages = 0, Cells = 0;
  std::map<int, bool> WindowNovel;  // window of ten levels -> brought something new
  std::map<int, std::vector<double>> WindowWork;  // window -> search work per push of its stages

  bool Novel(const PoolStage& p) const {
    if ((p.Ideas & ~Seen) != 0) return true;
    for (const int pair : PairsOf(p.Ideas)) {
      if (!SeenPairs[size_t(pair)]) return true;
    }
    return false;
  }

  void Add(int position, const PoolStage& p) {
    const int level = LevelOf(position);
    const int band = BandOf(level);
    if (level > kWindowLevels && Novel(p)) WindowNovel[WindowOf(level)] = true;
    WindowWork[WindowOf(level)].push_back(p.WorkPerPush);
    Seen |= p.Ideas;
    for (const int pair : PairsOf(p.Ideas)) SeenPairs[size_t(pair)] = 1;
    ++Combos[{band, p.Ideas}];
    Open[band] += p.Touched < kUsedRoom ? 1 : 0;
    ++Stages;
    Cells += p.Cells;
    if (level >= kFirstHoleLevel) {
      ++FromHoleLevel;
      WithHoles += p.Holes ? 1 : 0;
    }
  }
};

// The rules a stage must keep for a position, in the order they give way: the last ones (holes
// only from their level, short first levels) never do.
enum Rule {
  kNovelty,
  kCombo,
  kRoomSize,
  kHoleShare,
  kWindowMedian,
  kOpenRooms,
  kIntroShort,
  kHardRules
};

bool Keeps(int rule, int position, const PoolStage& p, const Placed& placed) {
  const int level = LevelOf(position);
  const int band = BandOf(level);
  switch (rule) {
    case kNovelty: {
      // The last level of a window of ten that has brought nothing new takes a stage that does.
      const bool lastLevel = level > kWindowLevels && level % kWindowLevels == 0;
      const auto it = placed.WindowNovel.find(WindowOf(level));
      return !lastLevel || (it != placed.WindowNovel.end() && it->second) || placed.Novel(p);
    }
    case kCombo: {
      const auto it = placed.Combos.find({band, p.Ideas});
      const int count = it == placed.Combos.end() ? 0 : it->second;
      return count + 1 <= int(kMostComboShare * BandStages(band));
    }
    case kOpenRooms: {
      const auto it = placed.Open.find(band);
      const int open = it == placed.Open.end() ? 0 : it->second;
      return p.Touched >= kUsedRoom || open + 1 <= int(kMostOpenShare * BandStages(band));
    }
    case kWindowMedian: {
      // A window's median work per push is at least the window before's: fewer than half of its
      // stages fall below that.
      const int window = WindowOf(level);
      const auto before = placed.WindowWork.find(window - 1);
      if (window == 0 || before == placed.WindowWork.end()) return true;
      const double floor = Median(before->second);
      const auto here = placed.WindowWork.find(window);
      int below = 0;
      if (here != placed.WindowWork.end()) {
        for (const double w : here->second) below += w < floor ? 1 : 0;
      }
      return p.WorkPerPush >= floor || below + 1 <= WindowStages(window) / 2 - 1;
    }
    case kRoomSize:
      return p.Cells >= kMeanCells || placed.Cells + p.Cells >= kMeanCells * (placed.Stages + 1);
    case kHoleShare:
      return level < kFirstHoleLevel || p.Holes ||
             placed.WithHoles >= kLeastHoleShare * (placed.FromHoleLevel + 1);
    case kIntroShort:
      return (p.Ideas & ~placed.Seen) == 0 || (p.Least <= kIntroMost && SpareAt(position) >= 1);
    default:
      return p.Least <= kMostGridPushes && (!p.Holes || level >= kFirstHoleLevel) &&
             (level > kShortLevels || (p.Least >= kShortLeast && p.Least <= kShortMost));
  }
}

// The first stage of `ranked` not yet used that keeps every rule from `from` on, for the least
// `from`; -1 when even the hard rules leave none.
int Pick(const std::vector<int>& ranked, const std::vector<uint8_t>& used, int position,
         const std::map<int, PoolStage>& pool, const Placed& placed, int& from) {
  for (from = kNovelty; from <= kHardRules; ++from) {
    for (size_t i = 0; i < ranked.size(); ++i) {
      if (used[i]) continue;
      const PoolStage& p = pool.at(ranked[i]);
      bool keeps = true;
      for (int rule = from; rule <= kHardRules && keeps; ++rule) {
        keeps = Keeps(rule, position, p, placed);
      }
      if (keeps) return int(i);
    }
  }
  return -1;
}

}  // namespace

FinishedStage JudgeSeat(const FinishedStage& f, int allowance, SeatFigures& figures) {
  Stage stage;
  DecodeStage(f.Layout, stage, nullptr);
  Candidate c;
  if (!JudgeStage(stage, allowance, c)) return f;
  c.Style = RoomStyle(f.Style);
  // The count of rooms tried is the figures line's last field.
  const int rooms = std::atoi(f.Figures.substr(f.Figures.find_last_of(' ') + 1).c_str());
  FinishedStage seated = Finish(c, rooms);
  seated.Layout = f.Layout;  // as made: the designed row's own coding stays
  const StageIdeasResult r = StageIdeas(stage, allowance);
  figures.Least = r.LeastPushes;
  figures.Spare = allowance - r.LeastPushes;
  figures.Visited = r.Visited;
  figures.WorkPerPush = r.WorkPerPush;
  figures.Difficulty = r.Difficulty;
  figures.Ideas = r.Ideas;
  figures.OnlySafe = r.OnlySafeShare;
  figures.Floor = FloorWithPurpose(stage, allowance);
  char line[256];
  std::snprintf(line, sizeof line, " %s %.2f %.3f %.3f %.3f", IdeaNames(r.Ideas).c_str(),
                r.Difficulty, r.OnlySafeShare, r.WorkPerPush, figures.Floor);
  seated.Figures += line;
  return seated;
}

PoolStage Describe(const FinishedStage& f) {
  Stage stage;
  DecodeStage(f.Layout, stage, nullptr);
  const StageIdeasResult r = StageIdeas(stage, f.Allowance);
  PoolStage p;
  p.Least = r.LeastPushes;
  const RoomFigures room = MeasureRoom(stage);
  p.Holes = room.Holes > 0;
  p.Cells = room.Cells;
  p.Ideas = r.Ideas;
  p.WorkPerPush = r.WorkPerPush;
  p.Touched = MeasureSolution(stage, f.Steps).TouchedShare;
  return p;
}

std::vector<Seat> PlayOrder(const std::map<int, FinishedStage>& done,
                            const std::map<int, PoolStage>& pool) {
  std::vector<Seat> seats(kStageCount);
  Placed placed;
  std::vector<int> ranked;
  for (const auto& [slot, p] : pool) {
    if (slot >= kStagesPerLevel) ranked.push_back(slot);
  }
  // Least search work first; equal work keeps the stage order, so the order is the same on every
  // run.
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return pool.at(a).WorkPerPush < pool.at(b).WorkPerPush;
  });
  std::vector<uint8_t> used(ranked.size(), 0);
  for (int position = 0; position < kStagesPerLevel; ++position) {
    seats[size_t(position)] = {position, done.at(position).Allowance};
    if (position > 0) placed.Add(position, pool.at(position));
  }
  // How often each rule gave way, for the run's log.
  std::array<int, kHardRules + 1> gaveWay{};
  for (int position = kStagesPerLevel; position <= kLastGridStage; ++position) {
    int from = 0;
    const int at = Pick(ranked, used, position, pool, placed, from);
    if (at < 0) return {};
    for (int rule = 0; rule < from; ++rule) ++gaveWay[size_t(rule)];
    used[size_t(at)] = 1;
    const int slot = ranked[size_t(at)];
    placed.Add(position, pool.at(slot));
    seats[size_t(position)] = {slot, pool.at(slot).Least + SpareAt(position)};
  }
  std::fprintf(stderr, "rules given way (novelty, combinations, room size, holes, "
               "window median, open rooms, short introduction):");
  for (int rule = 0; rule < kHardRules; ++rule) std::fprintf(stderr, " %d", gaveWay[size_t(rule)]);
  std::fprintf(stderr, "\n");
  std::vector<int> left;
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (!used[i]) left.push_back(ranked[i]);
  }
  std::sort(left.begin(), left.end());
  for (size_t i = 0; i < left.size(); ++i) {
    const int slot = left[i];
    seats[size_t(kLastGridStage + 1) + i] = {slot, done.at(slot).Allowance};
  }
  return seats;
}
