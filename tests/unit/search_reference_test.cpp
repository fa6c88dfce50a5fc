// Every search of the rules against one plain reference: a breadth-first search over single
// turns of play (Rules::Play), player cells kept exactly, on random small rooms with holes. The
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

#include "position.h"
#include "random_rooms.h"
#include "search.h"
#include "search_worker.h"

namespace {

constexpr int kMostPushes = 6;
constexpr int kHolePercent = 16;

// Least pushes that solve the stage by turns of play, or -1 within `most`. Walks are free, so
// the queue takes walks at the front and pushes at the back; a push that solves counts even when
// it drops the player into a hole, any other fall ends that line of play.
int ReferenceLeastPushes(const Rules::Stage& start, int most) {
  const Rules::Position first = Rules::StartPosition(start, most);
  if (first.Solved) return 0;
  if (first.Fallen) return -1;
  std::deque<Rules::Position> queue{first};
  std::set<std::pair<std::vector<int>, int>> seen;
  const auto key = [](const Rules::Position& p) {
    std::vector<int> sorted = p.Board.Blocks;
    std::sort(sorted.begin(), sorted.end());
    return std::make_pair(sorted, p.Board.Player);
  };
  while (!queue.empty()) {
    const Rules::Position node = std::move(queue.front());
    queue.pop_front();
    if (!seen.insert(key(node)).second) continue;
    for (int dir = 0; dir < 4; ++dir) {
      Rules::Turn turn = Rules::Play(node, dir);
      if (turn.What == Rules::Outcome::Solved) return turn.After.Pushes;
      // Positions already expanded need no second look.
      if (seen.count(key(turn.After)) != 0) continue;
      if (turn.What == Rules::Outcome::Walked) queue.push_front(std::move(turn.After));
      if (turn.What == Rules::Outcome::Pushed) queue.push_back(std::move(turn.After));
    }
  }
  return -1;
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
    const Rules::Stage stage = RandomRoom(rng, kHolePercent);
    if (!PlayableRoom(stage)) continue;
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
