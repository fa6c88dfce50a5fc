// Every search of the rules against one plain reference: a breadth-first search over single
// player steps (Rules::Step), player cells kept exactly, on random small rooms with holes. The
// searches keep regions instead of cells, prune, and resume; none of that may change a verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "moves.h"
#include "search.h"
#include "search_worker.h"

namespace {

constexpr int kMostPushes = 6;

// Least pushes that solve the stage by the step rule, or -1 within `most`. Walks are free, so
// the queue takes walks at the front and pushes at the back; a push that solves counts even when
// it drops the player into a hole, any other fall ends that line of play.
int ReferenceLeastPushes(const Rules::Stage& start, int most) {
  if (Rules::Solved(start)) return 0;
  if (start.Hole[start.Player]) return -1;
  struct Node {
    std::vector<int> Blocks;
    int Player, Pushes;
  };
  std::deque<Node> queue{{start.Blocks, start.Player, 0}};
  std::set<std::pair<std::vector<int>, int>> seen;
  Rules::Stage stage = start;
  while (!queue.empty()) {
    const Node node = queue.front();
    queue.pop_front();
    std::vector<int> sorted = node.Blocks;
    std::sort(sorted.begin(), sorted.end());
    if (!seen.insert({sorted, node.Player}).second) continue;
    for (int dir = 0; dir < 4; ++dir) {
      stage.Blocks = node.Blocks;
      stage.Player = node.Player;
      const Rules::StepResult r = Rules::Step(stage, dir, node.Pushes < most);
      if (r == Rules::StepResult::Solved) return node.Pushes + 1;
      if (r == Rules::StepResult::Walked) queue.push_front({stage.Blocks, stage.Player, node.Pushes});
      if (r == Rules::StepResult::Pushed) queue.push_back({stage.Blocks, stage.Player, node.Pushes + 1});
    }
  }
  return -1;
}

// A room at the board's top-left, 7 x 5 inside its walls, with walls, many holes, four blocks
// and the player.
Rules::Stage RandomRoom(std::mt19937& rng) {
  Rules::Stage stage;
  stage.Wall.fill(1);
  std::vector<int> floor;
  for (int x = 1; x <= 7; ++x) {
    for (int y = 1; y <= 5; ++y) {
      const int cell = Rules::CellAt(x, y);
      const int roll = int(rng() % 100);
      if (roll < 10) continue;
      stage.Wall[cell] = 0;
      if (roll < 26) {
        stage.Hole[cell] = 1;
      } else {
        floor.push_back(cell);
      }
    }
  }
  std::shuffle(floor.begin(), floor.end(), rng);
  if (floor.size() < 9) return stage;
  stage.Blocks.assign(floor.begin(), floor.begin() + 4);
  stage.Player = floor[4];
  // A quarter of the rooms get targets on random floor, often out of reach.
  if (rng() % 4 == 0) {
    stage.Targets.assign(floor.begin() + 5, floor.begin() + 9);
  } else {
    // The rest: where the blocks stand after random steps of a player who ignores holes, so some
    // targets are reached only by pushing on from a hole, which the rules forbid.
    Rules::Stage careless = stage;
    careless.Hole.fill(0);
    const int steps = 5 + int(rng() % 40);
    for (int i = 0; i < steps; ++i) Rules::Step(careless, int(rng() % 4));
    stage.Targets = careless.Blocks;
  }
  for (const int t : stage.Targets) stage.Target[t] = 1;
  return stage;
}

struct Search {
  const char* Name;
  bool GivesLeast;  // false: only solvable or not
  std::function<int(const Rules::Stage&, int)> Run;  // least pushes (or 0 when solvable), -1
};

TEST(SearchReference, EverySearchAgreesWithTheStepRuleOnRandomRoomsWithHoles) {
  SearchWorker worker;
  const Search searches[] = {
      {"Solve", true, [](const Rules::Stage& s, int most) { return Rules::Solve(s, most).MinPushes; }},
      {"Explore without pruning", true,
       [](const Rules::Stage& s, int most) {
         Rules::SearchLimits limits;
         limits.MaxPushes = most;
         const Rules::Exploration ex = Rules::Explore(s, limits);
         return ex.GoalIndex < 0 ? -1 : int(ex.Depth[size_t(ex.GoalIndex)]);
       }},
      {"SearchWorker (hint and dead-end verdict)", true,
       [&](const Rules::Stage& s, int most) {
         const uint32_t job = worker.Post({{s, most}});
         SearchWorker::Answer answer;
         while (!worker.Poll(answer) || answer.Job != job || answer.Now == SearchWorker::Verdict::Searching)
           std::this_thread::yield();
         EXPECT_NE(answer.Now, SearchWorker::Verdict::Undecided);
         return answer.Now == SearchWorker::Verdict::Solvable ? int(answer.Pushes.size()) : -1;
       }},
  };
  std::mt19937 rng(5762);
  std::map<std::string, int> seen;
  for (int trial = 0; trial < 3000; ++trial) {
    const Rules::Stage stage = RandomRoom(rng);
    if (stage.Blocks.size() != 4) continue;
    // A target is never a hole.
    if (std::any_of(stage.Targets.begin(), stage.Targets.end(), [&](int t) { return stage.Hole[t] == 1; })) continue;
    const int least = ReferenceLeastPushes(stage, kMostPushes);
    for (const Search& search : searches) {
      const int found = search.Run(stage, kMostPushes);
      const int expected = search.GivesLeast || least < 0 ? least : 0;
      ASSERT_EQ(found, expected) << search.Name << ", trial " << trial << "\n" << Rules::DrawStage(stage);
    }
    ++seen[least < 0 ? "unsolved" : least == 0 ? "solved at the start" : "solved"];
  }
  // The rooms must have exercised both outcomes.
  EXPECT_GT(seen["solved"], 300);
  EXPECT_GT(seen["unsolved"], 300);
}

}  // namespace
