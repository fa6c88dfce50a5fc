// The stage solver's reading of the rules on one-corridor stages: blocks held back by walls,
// queues that cannot be pushed from their end, holes the player may neither walk over nor be
// pushed onto unless that push solves the stage, and the format checks every shipped stage must
// pass; and its least pushes against a search that moves by the game's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MyGame.h"
#include "stagesolver.h"

namespace {

// Pictures: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block, '*' block on a target, '@' the
// player. The picture sits at the top-left of the board; everything else is wall.
StageSolver::Stage StageFromPicture(const std::vector<std::string>& rows) {
  StageSolver::Stage stage;
  stage.Wall.fill(1);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      const int cell = StageSolver::CellAt(int(x), int(y));
      stage.Wall[cell] = c == '#';
      stage.Hole[cell] = c == '^';
      stage.Target[cell] = c == 'o' || c == '*';
      if (c == 'B' || c == '*') stage.Blocks.push_back(cell);
      if (stage.Target[cell]) stage.Targets.push_back(cell);
      if (c == '@') stage.Player = cell;
    }
  }
  return stage;
}

TEST(StageSolver, FindsTheLeastPushesUnderTheGamesRules) {
  // Two blocks already on targets sit walled in above the corridor and never move.
  const struct {
    const char* name;
    const char* corridor;
    int least;
  } cases[] = {
      {"the wall holds the lead block while the other closes up", "#@B.B.oo#", 4},
      {"a queue of two cannot be pushed from its end", "#@BB..oo#", -1},
      {"the player never walks over a hole", "#@^B.Boo#", -1},
      {"the same corridor without the hole", "#@.B.Boo#", 3},
      {"a push onto a hole that leaves the stage unsolved is a fall", "#@B^B.oo#", -1},
      {"the push that solves the stage may carry the player onto a hole", "#@B^oBo##", 2},
  };
  for (const auto& c : cases) {
    const StageSolver::Stage stage =
        StageFromPicture({"#########", "#*#*#####", "#########", c.corridor, "#########"});
    const StageSolver::Solution s = StageSolver::Solve(stage, StageSolver::kMaxAllowance);
    EXPECT_EQ(s.MinPushes, c.least) << c.name;
    EXPECT_EQ(int(s.Pushes.size()), c.least < 0 ? 0 : c.least) << c.name;
  }
}

TEST(StageSolver, SolutionsFollowTheWalkAndEndOnTheTargets) {
  const StageSolver::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  const StageSolver::Solution s = StageSolver::Solve(stage, StageSolver::kMaxAllowance);
  std::vector<int> blocks = stage.Blocks;
  for (const StageSolver::PushStep& p : s.Pushes) {
    blocks = StageSolver::MoveBlocks(stage, blocks, p.Dir);
  }
  EXPECT_EQ(StageSolver::BlocksKey(blocks), StageSolver::BlocksKey(stage.Targets));
  // Every push is to the right, from the cell left of a block.
  for (const StageSolver::PushStep& p : s.Pushes) EXPECT_EQ(p.Dir, 1);
}

TEST(StageSolver, NoSolutionWithinTooSmallAnAllowance) {
  const StageSolver::Stage stage =
      StageFromPicture({"#########", "#*#*#####", "#########", "#@B.B.oo#", "#########"});
  EXPECT_EQ(StageSolver::Solve(stage, 3).MinPushes, -1);
  EXPECT_EQ(StageSolver::Solve(stage, 4).MinPushes, 4);
}

TEST(StageSolver, FormatChecksNameTheBrokenRule) {
  // A valid stage: columns 0..11 and 13..24 wall (240 cells each side), column 12 holding the
  // pieces with a target on the centre cell (row 10).
  const std::string column = "1" + std::string("0000000002") + "575720" + "001";
  const auto layout = [](const std::string& middle) {
    return "ZZZZZZZZZF" + middle + "ZZZZZZZZZF";
  };
  StageSolver::Stage stage;
  std::string why;
  ASSERT_EQ(StageSolver::ExpandLayout(layout(column)).size(), 500u);
  EXPECT_TRUE(StageSolver::DecodeStage(layout(column), stage, &why)) << why;
  const struct {
    const char* name;
    std::string layout;
    const char* reason;
  } cases[] = {
      {"short", layout(column.substr(0, 19)), "layout expands to 499 cells, not 500"},
      {"broken ring", layout("0" + column.substr(1)), "wall ring broken"},
      {"five blocks", layout("1000000005" + column.substr(10)), "not four blocks"},
      {"unknown cell", layout("1000000003" + column.substr(10)),
       "unknown cell character at column 12, row 9"},
      {"centre is a wall", layout("1000000002" + std::string("1") + column.substr(11)),
       "centre is not floor or target"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(StageSolver::DecodeStage(c.layout, stage, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
  }
}

// ===== The solver against the game's own rules =====

// A position on the game's board: the stage's walls, holes and targets with these blocks, and
// nothing sliding.
void LoadIntoGame(MyGame& game, const StageSolver::Stage& stage, const std::vector<int>& blocks) {
  for (int x = 0; x < StageSolver::kBoardW; ++x) {
    for (int y = 0; y < StageSolver::kBoardH; ++y) {
      const int cell = StageSolver::CellAt(x, y);
      const bool block = std::find(blocks.begin(), blocks.end(), cell) != blocks.end();
      float* f = game.CellAt(x, y);
      f[MyGame::kCellKind] = float(stage.Wall[cell] ? MyGame::kKindWall
                                   : block          ? MyGame::kKindBlock
                                                    : MyGame::kKindEmpty);
      f[MyGame::kCellOffX] = f[MyGame::kCellOffY] = 0;
      f[MyGame::kCellFloor] = float(stage.Target[cell] ? MyGame::kFloorTarget
                                    : stage.Hole[cell] ? MyGame::kFloorHole
                                                       : 0);
    }
  }
}

std::vector<int> GameBlocks(MyGame& game) {
  std::vector<int> blocks;
  for (int x = 0; x < StageSolver::kBoardW; ++x) {
    for (int y = 0; y < StageSolver::kBoardH; ++y) {
      if (game.isAt(x, y) == MyGame::kKindBlock) blocks.push_back(StageSolver::CellAt(x, y));
    }
  }
  return blocks;
}

// Cells the player walks to by the game's rule: neither solid nor a hole.
std::vector<int> GameWalkable(MyGame& game, int from) {
  std::vector<int> reached{from};
  std::set<int> seen{from};
  for (size_t at = 0; at < reached.size(); ++at) {
    for (int d = 0; d < 4; ++d) {
      const int next = reached[at] + StageSolver::kDirStep[d];
      const int x = StageSolver::CellX(next), y = StageSolver::CellY(next);
      if (game.isSolid(x, y) || game.isDead(x, y) || !seen.insert(next).second) continue;
      reached.push_back(next);
    }
  }
  return reached;
}

// One push as the play turn makes it: the player stands on `from`, the game says whether the push
// may start, Push moves the blocks, and the player's step ends on the cell ahead. Returns false
// when the push cannot start; `fell` is set when the step ends on a hole.
bool GamePush(MyGame& game, int from, int dir, bool& solved, bool& fell) {
  game.PlayerX = float(StageSolver::CellX(from));
  game.PlayerY = float(StageSolver::CellY(from));
  if (!game.MovesFromHere().Push[dir]) return false;
  game.UndoDepth = 0;
  game.PushesLeft = 1;
  game.Push(StageSolver::kDirX[dir], StageSolver::kDirY[dir]);
  const int to = from + StageSolver::kDirStep[dir];
  solved = game.BlocksOnTargets() == StageSolver::kBlockCount;
  fell = game.isDead(StageSolver::CellX(to), StageSolver::CellY(to)) == 1;
  return true;
}

// Least pushes by breadth-first search over the game's own moves, player cells kept exactly; the
// stage counts as solved in the frame of the push, before a fall.
int GameLeastPushes(MyGame& game, const StageSolver::Stage& stage, int most) {
  using Position = std::pair<std::vector<int>, int>;
  std::vector<Position> layer{{stage.Blocks, stage.Player}};
  std::set<Position> seen(layer.begin(), layer.end());
  LoadIntoGame(game, stage, stage.Blocks);
  if (game.BlocksOnTargets() == StageSolver::kBlockCount) return 0;
  for (int depth = 1; depth <= most; ++depth) {
    std::vector<Position> next;
    for (const Position& p : layer) {
      LoadIntoGame(game, stage, p.first);
      for (const int from : GameWalkable(game, p.second)) {
        for (int dir = 0; dir < 4; ++dir) {
          bool solved = false, fell = false;
          if (!GamePush(game, from, dir, solved, fell)) continue;
          if (solved) return depth;
          std::vector<int> blocks = GameBlocks(game);
          LoadIntoGame(game, stage, p.first);
          if (fell) continue;
          Position reached{blocks, from + StageSolver::kDirStep[dir]};
          if (seen.insert(reached).second) next.push_back(reached);
        }
      }
    }
    layer.swap(next);
  }
  return -1;
}

// A small random room at the board's top-left with walls, holes, four blocks and a player.
StageSolver::Stage RandomRoom(std::mt19937& rng) {
  StageSolver::Stage stage;
  stage.Wall.fill(1);
  std::vector<int> floor;
  for (int x = 1; x <= 7; ++x) {
    for (int y = 1; y <= 5; ++y) {
      const int cell = StageSolver::CellAt(x, y);
      const int roll = int(rng() % 100);
      if (roll < 12) continue;
      stage.Wall[cell] = 0;
      if (roll < 24) {
        stage.Hole[cell] = 1;
      } else {
        floor.push_back(cell);
      }
    }
  }
  std::shuffle(floor.begin(), floor.end(), rng);
  if (floor.size() < 5) return stage;
  stage.Blocks.assign(floor.begin(), floor.begin() + 4);
  stage.Player = floor[4];
  return stage;
}

// Targets where the game's blocks stand after a few random pushes, so most rooms are solvable;
// the last push may end on a hole, which is where the rule bites (returns true then).
bool PlaceTargets(MyGame& game, std::mt19937& rng, StageSolver::Stage& stage) {
  std::vector<int> blocks = stage.Blocks;
  int player = stage.Player;
  const int pushes = 1 + int(rng() % 5);
  bool endedOnHole = false;
  for (int i = 0; i < pushes; ++i) {
    LoadIntoGame(game, stage, blocks);
    std::vector<std::pair<int, int>> offered;
    for (const int from : GameWalkable(game, player)) {
      game.PlayerX = float(StageSolver::CellX(from));
      game.PlayerY = float(StageSolver::CellY(from));
      const MyGame::PlayerMoves moves = game.MovesFromHere();
      for (int dir = 0; dir < 4; ++dir) {
        if (moves.Push[dir]) offered.emplace_back(from, dir);
      }
    }
    if (offered.empty()) break;
    const auto [from, dir] = offered[rng() % offered.size()];
    bool solved = false, fell = false;
    GamePush(game, from, dir, solved, fell);
    blocks = GameBlocks(game);
    player = from + StageSolver::kDirStep[dir];
    if (fell) {
      endedOnHole = true;
      break;
    }
  }
  stage.Targets = blocks;
  for (const int t : blocks) stage.Target[t] = 1;
  return endedOnHole;
}

// Targets on random floor cells: often out of reach.
void ScatterTargets(std::mt19937& rng, StageSolver::Stage& stage) {
  std::vector<int> floor;
  for (int cell = 0; cell < StageSolver::kPadCells; ++cell) {
    if (!stage.Wall[cell] && !stage.Hole[cell]) floor.push_back(cell);
  }
  std::shuffle(floor.begin(), floor.end(), rng);
  stage.Targets.assign(floor.begin(), floor.begin() + 4);
  for (const int t : stage.Targets) stage.Target[t] = 1;
}

TEST(StageSolver, LeastPushesAgreeWithTheGamesOwnPushAndPlayTurn) {
  MyGame& game = ThisGame;
  game.GameNum = MyGame::kGameNumber;
  game.GetLev(0, 0);
  std::mt19937 rng(5762);
  constexpr int kMostPushes = 6;
  std::map<std::string, int> seen;
  for (int trial = 0; trial < 400; ++trial) {
    StageSolver::Stage stage = RandomRoom(rng);
    if (stage.Blocks.size() != 4) continue;
    const bool scattered = trial % 4 == 0;
    bool endedOnHole = false;
    if (scattered) {
      ScatterTargets(rng, stage);
    } else {
      endedOnHole = PlaceTargets(game, rng, stage);
    }
    // A target is never a hole; a walk whose blocks ended on one makes no stage.
    const bool targetsOnHoles = std::any_of(stage.Targets.begin(), stage.Targets.end(),
                                            [&](int t) { return stage.Hole[t] == 1; });
    if (targetsOnHoles) continue;
    const int gameLeast = GameLeastPushes(game, stage, kMostPushes);
    const int solverLeast = StageSolver::Solve(stage, kMostPushes).MinPushes;
    ASSERT_EQ(solverLeast, gameLeast) << "trial " << trial << "\n"
                                        << StageSolver::DrawStage(stage);
    ++seen[gameLeast < 0 ? "unsolved" : endedOnHole ? "targets set by a fall" : "solved"];
  }
  // The rooms must have exercised every outcome.
  EXPECT_GT(seen["solved"], 50);
  EXPECT_GT(seen["unsolved"], 5);
  EXPECT_GT(seen["targets set by a fall"], 5);
}

}  // namespace
