// The shipped stage set: every stage keeps the format rules and fills the board like a room;
// every certificate (game/stages/solutions.txt) replays through the game's own loader, moves and
// Push to a solved stage within the allowance; and the figures the levels promise hold: the room
// used, short walks, blocks holding blocks, the player's place mattering, no degenerate stage,
// short stages and a spare that steps down, holes, variety, search work per push that rises, and
// ideas introduced in short stages, then combined. The generator proves the certificates are
// least pushes; its figures report (docs/stage_figures.txt) gives each stage's ideas and work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MyGame.h"
#include "certificates.h"
#include "ideas.h"
#include "layout.h"
#include "search.h"
#include "solution_steps.h"
#include "stage_figures.h"
#include "stages/stage_table.h"

namespace {

constexpr int kStagesPerLevel = 4;
constexpr int kLastGridLevel = 121;
constexpr int kLastGridStage = kLastGridLevel * kStagesPerLevel - 1;
constexpr int kFirstHoleLevel = 16;
constexpr int kMostPushes = 12;
// An idea is first met in a stage of at most this many pushes.
constexpr int kLongestIntroduction = 6;
constexpr int kWindowLevels = 10;
constexpr double kLeastWorkCorrelation = 0.5;

int LevelOf(int stage) { return stage / kStagesPerLevel + 1; }

// The bands of levels over which the set's figures are promised.
struct Band {
  int FirstLevel, LastLevel;
};
constexpr Band kBands[] = {{1, 10},  {11, 20}, {21, 40},  {41, 60},
                           {61, 80}, {81, 100}, {101, 121}};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Rules::Stage Decoded(int s) {
  Rules::Stage stage;
  Rules::DecodeStage(kStageTable[s].Layout, stage, nullptr);
  return stage;
}

std::map<int, std::string> ReadCertificates() {
  std::ifstream in(STAGE_CERTIFICATES);
  std::ostringstream text;
  text << in.rdbuf();
  return Rules::ReadCertificates(text.str());
}

const std::map<int, std::string>& Certificates() {
  static const std::map<int, std::string> steps = ReadCertificates();
  return steps;
}

// What each stage's certificate shows, stage 0 (the designed row) included.
const std::map<int, Rules::SolutionFigures>& CertificateFigures() {
  static const std::map<int, Rules::SolutionFigures> figures = [] {
    std::map<int, Rules::SolutionFigures> f;
    for (const auto& [s, steps] : Certificates()) {
      if (s >= 0 && s < kStageCount) f[s] = Rules::MeasureSolution(Decoded(s), steps);
    }
    return f;
  }();
  return figures;
}

// Plays the steps on the loaded stage through the game's own turn (TakeTurn, the rules' Play
// shown on the board), each step ended at once. Returns the pushes made, or -1 with the reason in `why` when a step cannot be taken or the player falls before the
// stage is solved.
int Replay(MyGame& game, const std::string& steps, std::string& why) {
  const std::string letters(Rules::kStepLetters, 4);
  int pushes = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const int dir = int(letters.find(steps[i]));
    if (dir < 0 || dir > 3) {
      why = "step " + std::to_string(i) + " is not U, R, D or L";
      return -1;
    }
    if (game.BlocksOnTargets() == Rules::kBlockCount) {
      why = "steps go on after the stage is solved";
      return -1;
    }
    const Rules::Outcome outcome = game.TakeTurn(dir);
    if (outcome == Rules::Outcome::Blocked) {
      why = "step " + std::to_string(i) + " runs into a wall or an immovable block";
      return -1;
    }
    pushes += game.PlayerPushing;
    // The step ends at once.
    game.PlayerX += float(Rules::kDirX[dir]);
    game.PlayerY += float(Rules::kDirY[dir]);
    game.PlayerOffX = game.PlayerOffY = 0;
    if (game.LivePosition().Fallen) {
      why = "the player falls at step " + std::to_string(i);
      return -1;
    }
  }
  return pushes;
}

TEST(StageSet, StageZeroIsTheDesignedRowAndNeedsFivePushes) {
  EXPECT_EQ(kStageTable[0].Allowance, 5);
  EXPECT_STREQ(kStageTable[0].Layout,
               "ZZ1210Q010GfBc10GdD015cDc1j00HfD00D0Cj00D2Cd1eF0C0Cc100F01e100B0Gi2dF5i5cF00BjF00"
               "B0BgF00B0B0L0CcQ010QcM25eMeZZV");
  EXPECT_EQ(Rules::Solve(Decoded(0), Rules::kMaxAllowance).MinPushes, 5);
}

TEST(StageSet, EveryStageKeepsTheFormat) {
  for (int s = 0; s < kStageCount; ++s) {
    EXPECT_EQ(Rules::ExpandLayout(kStageTable[s].Layout).size(), 500u) << "stage " << s;
    Rules::Stage stage;
    std::string why;
    EXPECT_TRUE(Rules::DecodeStage(kStageTable[s].Layout, stage, &why))
        << "stage " << s << ": " << why;
    EXPECT_GE(kStageTable[s].Allowance, Rules::kMinAllowance) << "stage " << s;
    EXPECT_LE(kStageTable[s].Allowance, Rules::kMaxAllowance) << "stage " << s;
  }
}

// Rooms spread over the board, each its own, mirrors included; compact, but not cramped.
TEST(StageSet, EveryRoomSpansTheBoardAndIsUnlikeAnyOtherEvenMirrored) {
  std::map<std::string, int> rooms{{Rules::MirrorKey(Decoded(0)), 0}};
  double gridCells = 0;
  for (int s = 1; s < kStageCount; ++s) {
    const Rules::Stage stage = Decoded(s);
    const Rules::RoomFigures f = Rules::MeasureRoom(stage);
    if (s <= kLastGridStage) gridCells += f.Cells;
    EXPECT_GE(f.Cells, 60) << "stage " << s;
    EXPECT_GE(f.Columns, 13) << "stage " << s;
    EXPECT_GE(f.Rows, 9) << "stage " << s;
    const auto [at, fresh] = rooms.emplace(Rules::MirrorKey(stage), s);
    EXPECT_TRUE(fresh) << "stage " << s << " has the room of stage " << at->second;
  }
  // Close rooms are trimmed to what their solution uses; open ones keep room to move round it.
  EXPECT_GE(gridCells / kLastGridStage, 85);
}

// Every cell earns its place and the walking stays short: per band, the median certificate
// touches (player or block) 60 % of the player's region and walks at most 5.5 steps a push; no
// played stage uses less than 40 % of its room or walks more than 30 steps between two pushes.
TEST(StageSet, CertificatesUseTheRoomAndWalkLittle) {
  const auto& figures = CertificateFigures();
  for (const Band& band : kBands) {
    std::vector<double> shares, perPush;
    for (int level = band.FirstLevel; level <= band.LastLevel; ++level) {
      for (int i = 0; i < kStagesPerLevel; ++i) {
        const int s = (level - 1) * kStagesPerLevel + i;
        if (s == 0) continue;  // the designed row
        const Rules::SolutionFigures& f = figures.at(s);
        ASSERT_TRUE(f.Replays) << "stage " << s;
        shares.push_back(f.TouchedShare);
        perPush.push_back(f.StepsPerPush());
        EXPECT_GE(f.TouchedShare, 0.40) << "stage " << s;
        EXPECT_LE(f.LongestWalk, 30) << "stage " << s;
      }
    }
    EXPECT_GE(Median(shares), 0.60) << "levels " << band.FirstLevel << "-" << band.LastLevel;
    EXPECT_LE(Median(perPush), 5.5) << "levels " << band.FirstLevel << "-" << band.LastLevel;
  }
}

// No stage starts nearly solved, leaves a block idle or is one long run in one direction.
TEST(StageSet, NoStageIsDegenerate) {
  for (const auto& [s, f] : CertificateFigures()) {
    if (s == 0) continue;
    EXPECT_LE(f.StartOnTarget, 1) << "stage " << s;
    EXPECT_EQ(f.IdleBlocks, 0) << "stage " << s;
    EXPECT_LE(f.LongestRun, 6) << "stage " << s;
  }
}

// Lining blocks up against each other is the push-all rule's own tactic: from level 21 on, most
// best solutions hold a block back by another block at least once.
TEST(StageSet, BlocksHoldBlocksInMostStagesFromLevelTwentyOne) {
  int stages = 0, holding = 0;
  for (const auto& [s, f] : CertificateFigures()) {
    if (LevelOf(s) < 21 || s > kLastGridStage) continue;
    ++stages;
    holding += f.BlockHolds > 0 ? 1 : 0;
  }
  EXPECT_GE(holding * 10, stages * 6) << holding << " of " << stages;
}

// With the player taken out (any direction in which a block can move may be pushed), most
// stages of every band from level 11 on take fewer pushes: where the player can stand is part of
// the puzzle.
TEST(StageSet, ThePlayerMattersInMostStagesOfEveryBandFromLevelEleven) {
  const auto& figures = CertificateFigures();
  for (const Band& band : kBands) {
    if (band.FirstLevel < 11) continue;
    int stages = 0, mattering = 0;
    for (int s = (band.FirstLevel - 1) * kStagesPerLevel; s < band.LastLevel * kStagesPerLevel;
         ++s) {
      ++stages;
      mattering +=
          Rules::LeastPushesWithoutPlayer(Decoded(s), figures.at(s).Pushes - 1) >= 0 ? 1 : 0;
    }
    EXPECT_GE(mattering * 100, stages * 85)
        << "levels " << band.FirstLevel << "-" << band.LastLevel << ": " << mattering << " of "
        << stages;
  }
}

// The generator's figures report, one line a stage: the columns this test reads.
struct ReportedStage {
  int Least = 0, Cells = 0;
  Rules::IdeaSet Ideas = 0;
  double OnlySafe = 0, WorkPerPush = 0;
};

std::map<int, ReportedStage> ReadFiguresReport() {
  std::ifstream in(STAGE_FIGURES);
  std::string line;
  std::getline(in, line);
  std::istringstream header(line);
  std::map<std::string, size_t> column;
  for (std::string name; header >> name;) column.emplace(name, column.size());
  std::map<int, ReportedStage> stages;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    if (f.size() != column.size()) continue;
    ReportedStage r;
    r.Least = std::stoi(f[column.at("least")]);
    r.Cells = std::stoi(f[column.at("cells")]);
    r.OnlySafe = std::stod(f[column.at("onlysafe")]);
    r.WorkPerPush = std::stod(f[column.at("workperpush")]);
    if (!Rules::ParseIdeaNames(f[column.at("ideas")], r.Ideas)) continue;
    stages[std::stoi(f[column.at("stage")])] = r;
  }
  return stages;
}

const std::map<int, ReportedStage>& Report() {
  static const std::map<int, ReportedStage> report = ReadFiguresReport();
  return report;
}

// Stages of the grid in a run of levels, the designed row left out.
std::vector<int> StagesOfLevels(int firstLevel, int lastLevel) {
  std::vector<int> stages;
  for (int s = std::max(1, (firstLevel - 1) * kStagesPerLevel);
       s < std::min(lastLevel, kLastGridLevel) * kStagesPerLevel; ++s) {
    stages.push_back(s);
  }
  return stages;
}

// The report is of this table: least pushes and rooms agree everywhere, and the ideas, the
// only-safe share and the search work per push agree with the rules' own reading of a sample.
TEST(StageSet, TheFiguresReportIsOfThisTable) {
  const std::map<int, ReportedStage>& report = Report();
  ASSERT_EQ(int(report.size()), kStageCount);
  for (const auto& [s, f] : CertificateFigures()) {
    EXPECT_EQ(report.at(s).Least, f.Pushes) << "stage " << s;
    EXPECT_EQ(report.at(s).Cells, Rules::MeasureRoom(Decoded(s)).Cells) << "stage " << s;
  }
  constexpr int kSampleEvery = 17;
  for (int s = 0; s < kStageCount; s += kSampleEvery) {
    const Rules::StageIdeasResult r = Rules::StageIdeas(Decoded(s), kStageTable[s].Allowance);
    EXPECT_EQ(Rules::IdeaNames(report.at(s).Ideas), Rules::IdeaNames(r.Ideas)) << "stage " << s;
    EXPECT_NEAR(report.at(s).OnlySafe, r.OnlySafeShare, 1e-3) << "stage " << s;
    EXPECT_NEAR(report.at(s).WorkPerPush, r.WorkPerPush, 1e-3) << "stage " << s;
  }
}

// Spearman's rank correlation, ties sharing their mean rank.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  const auto ranks = [](const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < v.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return v[x] < v[y]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
      size_t j = i;
      while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
      for (size_t k = i; k <= j; ++k) rank[order[k]] = (double(i) + double(j)) / 2;
      i = j + 1;
    }
    return rank;
  };
  const std::vector<double> ra = ranks(a), rb = ranks(b);
  const double meanA = std::accumulate(ra.begin(), ra.end(), 0.0) / double(ra.size());
  const double meanB = std::accumulate(rb.begin(), rb.end(), 0.0) / double(rb.size());
  double c = 0, va = 0, vb = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    c += (ra[i] - meanA) * (rb[i] - meanB);
    va += (ra[i] - meanA) * (ra[i] - meanA);
    vb += (rb[i] - meanB) * (rb[i] - meanB);
  }
  return c / std::sqrt(va * vb);
}

// Difficulty is what a stage asks the player to see, not its length: the search work per push
// (states a breadth-first search visits before the first solution, to the power one over the
// least pushes) rises along the play order, and no ten levels are easier by its median than the
// ten before.
TEST(StageSet, SearchWorkPerPushRisesAlongThePlayOrder) {
  const std::map<int, ReportedStage>& report = Report();
  std::vector<double> index, work;
  for (const int s : StagesOfLevels(1, kLastGridLevel)) {
    index.push_back(s);
    work.push_back(report.at(s).WorkPerPush);
  }
  EXPECT_GE(RankCorrelation(index, work), kLeastWorkCorrelation);
  double before = 0;
  for (int first = 1; first <= kLastGridLevel; first += kWindowLevels) {
    std::vector<double> window;
    for (const int s : StagesOfLevels(first, first + kWindowLevels - 1)) {
      window.push_back(report.at(s).WorkPerPush);
    }
    EXPECT_GE(Median(window), before) << "levels " << first << " on";
    before = Median(window);
  }
}

// The spare steps down gently: no band's share of pushes that are the only safe choice is more
// than 0.2 above the band before's.
TEST(StageSet, TheOnlySafeShareClimbsGentlyBandByBand) {
  const std::map<int, ReportedStage>& report = Report();
  double before = -1;
  for (const Band& band : kBands) {
    double sum = 0;
    const std::vector<int> stages = StagesOfLevels(band.FirstLevel, band.LastLevel);
    for (const int s : stages) sum += report.at(s).OnlySafe;
    const double share = sum / double(stages.size());
    if (before >= 0) {
      EXPECT_LE(share - before, 0.2) << "levels " << band.FirstLevel << "-" << band.LastLevel;
    }
    before = share;
  }
}

// Ideas are introduced, then combined: the first grid stage that needs an idea is short and has a
// spare push, and no band leans on one combination of ideas for more than a quarter of its
// stages.
TEST(StageSet, EachIdeaIsFirstMetInAShortStageAndNoCombinationDominatesABand) {
  const std::map<int, ReportedStage>& report = Report();
  Rules::IdeaSet seen = 0;
  for (const int s : StagesOfLevels(1, kLastGridLevel)) {
    const Rules::IdeaSet fresh = report.at(s).Ideas & ~seen;
    if (fresh != 0) {
      EXPECT_LE(report.at(s).Least, kLongestIntroduction)
          << Rules::IdeaNames(fresh) << " first met in stage " << s;
      EXPECT_GE(kStageTable[s].Allowance - report.at(s).Least, 1)
          << Rules::IdeaNames(fresh) << " first met in stage " << s;
    }
    seen |= report.at(s).Ideas;
  }
  for (const Band& band : kBands) {
    std::map<Rules::IdeaSet, int> combos;
    const std::vector<int> stages = StagesOfLevels(band.FirstLevel, band.LastLevel);
    for (const int s : stages) ++combos[report.at(s).Ideas];
    for (const auto& [ideas, count] : combos) {
      EXPECT_LE(count * 4, int(stages.size()))
          << Rules::IdeaNames(ideas) << " in levels " << band.FirstLevel << "-" << band.LastLevel;
    }
  }
}

TEST(StageSet, EveryCertificateSolvesItsStageThroughTheGameWithinTheAllowance) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  game.SolvedTimer = 0;
  game.CountPars();
  const std::map<int, std::string> certificates = ReadCertificates();
  ASSERT_EQ(int(certificates.size()), kStageCount)
      << "one certificate a stage in " << STAGE_CERTIFICATES;
  for (const auto& [s, steps] : certificates) {
    ASSERT_TRUE(s >= 0 && s < kStageCount) << s;
    game.GetLev(s, 0);
    std::string why;
    const int pushes = Replay(game, steps, why);
    EXPECT_GE(pushes, 1) << "stage " << s << ": " << why;
    EXPECT_EQ(game.BlocksOnTargets(), Rules::kBlockCount) << "stage " << s;
    EXPECT_LE(pushes, kStageTable[s].Allowance) << "stage " << s;
    // The par the game counts from its built-in copy of the certificates.
    EXPECT_EQ(game.StagePar[s], pushes) << "stage " << s;
  }
}

// The lengths the levels promise, read from the certificates' push counts (least pushes, as the
// generator proves them): the first ten levels stay short and gentle, and no stage of the grid
// needs more than 12 pushes. The spare starts at two pushes a stage and steps down band by band
// to none in the last levels.
TEST(StageSet, StagesStayShortAndTheSpareStepsDown) {
  std::map<int, int> least;
  for (const auto& [s, f] : CertificateFigures()) least[s] = f.Pushes;
  ASSERT_EQ(int(least.size()), kStageCount);
  const auto average = [&](int firstLevel, int lastLevel) {
    double sum = 0;
    for (int level = firstLevel; level <= lastLevel; ++level) {
      for (int i = 0; i < kStagesPerLevel; ++i) sum += least[(level - 1) * kStagesPerLevel + i];
    }
    return sum / ((lastLevel - firstLevel + 1) * kStagesPerLevel);
  };
  for (int s = 1; s <= kLastGridStage; ++s) {
    const int level = LevelOf(s);
    EXPECT_LE(least[s], kMostPushes) << "stage " << s;
    if (level <= 10) {
      EXPECT_GE(least[s], 5) << "stage " << s;
      EXPECT_LE(least[s], 8) << "stage " << s;
    }
    const int spare = kStageTable[s].Allowance - least[s];
    const int most = level <= 100 ? 2 : 0;
    const int fewest = level <= 10 ? 2 : level <= 100 ? 1 : 0;
    EXPECT_LE(spare, most) << "stage " << s;
    EXPECT_GE(spare, fewest) << "stage " << s;
  }
  double spareBefore = 2;
  for (const Band& band : kBands) {
    double sum = 0;
    const std::vector<int> stages = StagesOfLevels(band.FirstLevel, band.LastLevel);
    for (const int s : stages) sum += kStageTable[s].Allowance - least[s];
    EXPECT_LE(sum / double(stages.size()), spareBefore) << "levels " << band.FirstLevel << " on";
    spareBefore = sum / double(stages.size());
  }
  EXPECT_LE(average(1, 1), average(2, 10)) << "level 1 is the gentlest";
  EXPECT_LT(average(2, 10), average(21, 40));
}

TEST(StageSet, HolesComeFromLevelSixteenInAtLeastAThirdOfTheStages) {
  int withHoles = 0, stages = 0;
  for (int s = 1; s < kStageCount; ++s) {
    const bool holes = Rules::MeasureRoom(Decoded(s)).Holes > 0;
    if (LevelOf(s) < kFirstHoleLevel) {
      EXPECT_FALSE(holes) << "stage " << s;
      continue;
    }
    ++stages;
    withHoles += holes ? 1 : 0;
  }
  EXPECT_GE(withHoles * 3, stages);
}

}  // namespace
