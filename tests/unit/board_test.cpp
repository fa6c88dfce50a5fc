// The game's board without a window: the cell queries, turns of the rules shown on small drawn
// boards with their slides, loading layouts through the rules' decoder, and undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyGame.h"
#include "layout.h"
#include "stages/stage_table.h"

namespace {

// Board pictures: '#' wall, '.' floor, 'o' target, '^' hole, 'B' block, '*' block on a target,
// '&' block on a hole, '@' the player on floor. A picture is drawn at the top-left of an otherwise
// empty 25 x 20 board.
struct Board : testing::Test {
  MyGame& game = ThisGame;

  void SetUp() override {
    game.GameNum = MyGame::kGameNumber;
    game.SolvedTimer = 0;
    game.GetLev(0, 0);
    Draw({});
  }

  void Draw(const std::vector<std::string>& rows) {
    for (float& f : game.Board) f = 0;
    game.BoardW = MyGame::kStageBoardW;
    game.BoardH = MyGame::kStageBoardH;
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) Put(int(x), int(y), rows[y][x]);
    }
    game.PushesLeft = game.PushBudget = 10;
    game.PlayHistory.Reset(game.LivePosition());
  }

  void Put(int x, int y, char c) {
    float* cell = game.CellAt(x, y);
    const std::string kinds = ".#o^B*&@";
    const int kind[] = {0, 1, 0, 0, 5, 5, 5, 0};
    const int floor[] = {0, 0, 2, 4, 0, 2, 4, 0};
    if (c == '@') {
      game.PlayerX = float(x);
      game.PlayerY = float(y);
    }
    const size_t i = kinds.find(c);
    ASSERT_NE(i, std::string::npos) << c;
    cell[MyGame::kCellKind] = float(kind[i]);
    cell[MyGame::kCellOffX] = cell[MyGame::kCellOffY] = 0;
    cell[MyGame::kCellFloor] = float(floor[i]);
  }

  // The picture of the top-left w x h cells, drawn as above.
  std::string Picture(int w, int h) {
    std::string text;
    for (int y = 0; y < h; ++y) {
      if (y > 0) text += '|';
      for (int x = 0; x < w; ++x) {
        const float* cell = game.CellAt(x, y);
        const int kind = int(cell[MyGame::kCellKind]);
        const int floor = int(cell[MyGame::kCellFloor]);
        if (kind == 1) text += '#';
        else if (kind == 5) text += floor == 2 ? '*' : floor == 4 ? '&' : 'B';
        else text += floor == 2 ? 'o' : floor == 4 ? '^' : '.';
      }
    }
    return text;
  }

  std::vector<float> BoardCopy() { return std::vector<float>(game.Board, std::end(game.Board)); }

  // A push turn in direction dir from where the player stands; the player stays drawn there, at
  // rest, as a test may place it anew.
  void Push(const int* dir) {
    int d = 0;
    while (Rules::kDirX[d] != dir[0] || Rules::kDirY[d] != dir[1]) ++d;
    const Rules::Outcome outcome = game.TakeTurn(d);
    EXPECT_TRUE(outcome == Rules::Outcome::Pushed || outcome == Rules::Outcome::Solved);
    game.PlayerOffX = game.PlayerOffY = 0;
  }

  void SettleSlides() {
    for (int y = 0; y < game.BoardH; ++y) {
      for (int x = 0; x < game.BoardW; ++x) {
        game.CellAt(x, y)[MyGame::kCellOffX] = game.CellAt(x, y)[MyGame::kCellOffY] = 0;
      }
    }
  }
};

using Cells = std::vector<std::pair<int, int>>;

constexpr int kRight[2] = {1, 0}, kLeft[2] = {-1, 0}, kUp[2] = {0, -1}, kDown[2] = {0, 1};

TEST_F(Board, PushMovesEveryBlockWithRoomAndQueuesFollowTheirHead) {
  // Each case is one push on a small picture (rows joined by '|'); where the case is about other
  // blocks, the player pushes a lever block of its own beside them.
  const struct {
    const char* name;
    std::vector<std::string> before;
    const int* dir;
    const char* after;
  } cases[] = {
      {"single block right", {"@B...", "....."}, kRight, "..B..|....."},
      {"queue of three with room moves", {"BBB..", "@B..."}, kRight, ".BBB.|..B.."},
      {"queue of three against a wall stays", {"BBB#.", "@B..."}, kRight, "BBB#.|..B.."},
      {"queue of four moves left in one go", {".BBBB", "..B@."}, kLeft, "BBBB.|.B..."},
      {"queue of four needs passes moving down", {"B.@", "B.B", "B..", "B..", "..."}, kDown,
       "...|B..|B.B|B..|B.."},
      {"queue up against a wall stays", {"#..", "B..", "B.B", "..@"}, kUp, "#..|B.B|B..|..."},
      {"blocks held by walls and blocks", {"B#.B@", ".B.BB", ".#.#.", "....."}, kDown,
       ".#.B.|BB.B.|.#.#B|....."},
      {"block rolls onto a target and a hole", {"Bo.", "B^.", "@B."}, kRight, ".*.|.&.|..B"},
      {"block leaves a hole and a target behind", {"&..", "*..", "@B."}, kRight, "^B.|oB.|..B"},
      {"a block at the board's edge stays", {"B..", ".B@"}, kLeft, "B..|B.."},
  };
  for (const auto& c : cases) {
    Draw(c.before);
    Push(c.dir);
    const int w = int(c.before[0].size()), h = int(c.before.size());
    EXPECT_EQ(Picture(w, h), c.after) << c.name;
  }
}

TEST_F(Board, PushExampleWithFourBlocks) {
  Draw({});
  for (const auto& [x, y] : Cells{{13, 10}, {5, 3}, {8, 15}, {9, 15}}) Put(x, y, 'B');
  Put(6, 3, '#');
  game.PlayerX = 12;
  game.PlayerY = 10;
  Push(kRight);
  for (const auto& [x, y] : Cells{{14, 10}, {5, 3}, {9, 15}, {10, 15}}) {
    EXPECT_EQ(game.isAt(x, y), MyGame::kKindBlock) << x << "," << y;
  }
  EXPECT_EQ(game.isAt(13, 10), MyGame::kKindEmpty);
  EXPECT_EQ(game.isAt(8, 15), MyGame::kKindEmpty);
  EXPECT_EQ(game.PushesLeft, 9);
  EXPECT_EQ(game.UndoDepth(), 1);
  // Moved blocks slide in from their old cells.
  EXPECT_EQ(game.CellAt(14, 10)[MyGame::kCellOffX], -1);
  EXPECT_EQ(game.CellAt(5, 3)[MyGame::kCellOffX], 0);
}

TEST_F(Board, BlocksAtTheRightWallStayWhileOthersMove) {
  game.GetLev(0, 0);
  Draw({});
  for (int y = 0; y < 20; ++y) Put(24, y, '#');
  Put(23, 4, 'B');
  Put(23, 9, 'B');
  Put(10, 4, 'B');
  // The lever the player pushes.
  Put(11, 10, '@');
  Put(12, 10, 'B');
  Push(kRight);
  EXPECT_EQ(game.isAt(23, 4), MyGame::kKindBlock);
  EXPECT_EQ(game.isAt(23, 9), MyGame::kKindBlock);
  EXPECT_EQ(game.isAt(11, 4), MyGame::kKindBlock);
}

TEST_F(Board, StillSlidingBlockStillMoves) {
  // A slow frame can start the next push before the last one's slide has settled.
  Draw({"@B..."});
  game.CellAt(1, 0)[MyGame::kCellOffX] = -0.3f;
  Push(kRight);
  EXPECT_EQ(Picture(5, 1), "..B..");
}

TEST_F(Board, PositionsOutsideTheBoardReadAsWall) {
  Draw({".^"});
  const struct { int x, y, at, solid, dead; } cases[] = {
      {-1, 5, 1, 1, 1}, {25, 0, 1, 1, 1}, {0, 20, 1, 1, 1}, {0, -1, 1, 1, 1},
      {24, 19, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game.isAt(c.x, c.y), c.at) << c.x << "," << c.y;
    EXPECT_EQ(game.isSolid(c.x, c.y), c.solid) << c.x << "," << c.y;
    EXPECT_EQ(game.isDead(c.x, c.y), c.dead) << c.x << "," << c.y;
  }
}

TEST_F(Board, SolidMeansWallOrBlockNeverHoleOrTarget) {
  Draw({".#o^B*&"});
  const int solid[] = {0, 1, 0, 0, 1, 1, 1};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(game.isSolid(x, 0), solid[x]) << x;
}

// ===== Layout decoding =====

TEST_F(Board, ALayoutTheDecoderRefusesLeavesTheBoardAsItWas) {
  game.GetLev(0, 0);
  const std::vector<float> before = BoardCopy();
  const std::string stageZero = kStageTable[0].Layout;
  const std::string cells = Rules::ExpandLayout(stageZero);
  const std::string refused[] = {
      "025471",                  // too short: the rest would have read as wall
      cells + "5555",            // too long
      std::string(500, '0'),     // no wall ring, no blocks
      "3" + cells.substr(1),     // a cell character with no meaning
      cells.substr(0, 499) + "9" // a block on a hole
  };
  for (const std::string& layout : refused) {
    EXPECT_FALSE(game.DecodeLayout(layout)) << layout;
    EXPECT_EQ(BoardCopy(), before) << layout;
  }
  EXPECT_TRUE(game.DecodeLayout(stageZero));
}

TEST_F(Board, StageZeroLoadsAsDesigned) {
  game.GetLev(0, 1);
  EXPECT_EQ(game.StageIndex, 0);
  EXPECT_EQ(game.PushBudget, 5);
  EXPECT_EQ(game.PushesLeft, 5);
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(game.PlayerX, 12);
  EXPECT_EQ(game.PlayerY, 10);
  EXPECT_EQ(game.PlayerFacing, 1);
  EXPECT_EQ(int(game.CellAt(12, 10)[MyGame::kCellFloor]), MyGame::kFloorTarget);
  int blocks = 0, targets = 0;
  for (int x = 0; x < 25; ++x) {
    for (int y = 0; y < 20; ++y) {
      blocks += game.isAt(x, y) == MyGame::kKindBlock;
      targets += game.CellAt(x, y)[MyGame::kCellFloor] == MyGame::kFloorTarget;
      if (x < 2) {
        EXPECT_EQ(game.isAt(x, y), MyGame::kKindWall);
      }
    }
  }
  EXPECT_EQ(blocks, 4);
  EXPECT_EQ(targets, 4);
}

TEST_F(Board, StagesOutsideTheTableFallBackToStageZero) {
  game.GetLev(0, 0);
  const std::vector<float> stageZero = BoardCopy();
  for (const int stage : {601, 5000, -1, -4}) {
    game.GetLev(stage, 1);
    EXPECT_EQ(game.StageIndex, stage);
    EXPECT_EQ(game.PushesLeft, 5) << stage;
    EXPECT_EQ(BoardCopy(), stageZero) << stage;
  }
  game.GetLev(600, 0);
  EXPECT_EQ(game.StageIndex, 600);
  EXPECT_NE(BoardCopy(), stageZero);
}

TEST_F(Board, ReloadingAStageGivesTheSameLook) {
  for (const int stage : {0, 1, 17, 483}) {
    game.GetLev(stage, 0);
    const float look[] = {game.BackR, game.BackG, game.BackB, game.TileSheet, game.TileVariant};
    game.Rnd(1);
    game.GetLev(stage, 0);
    const float again[] = {game.BackR, game.BackG, game.BackB, game.TileSheet, game.TileVariant};
    EXPECT_TRUE(std::equal(std::begin(look), std::end(look), again)) << stage;
    EXPECT_LE(game.BackR + game.BackG + game.BackB, 350);
    EXPECT_GE(game.TileSheet, 11);
    EXPECT_LE(game.TileSheet, 19);
    EXPECT_GE(game.TileVariant, 0);
    EXPECT_LE(game.TileVariant, 5);
  }
}

// ===== Undo =====

TEST_F(Board, ThreePushesThreeUndosRestoreTheLoadedStageAndAFourthRestarts) {
  game.GetLev(0, 0);
  const std::vector<float> loaded = BoardCopy();
  // Stage 0's first pushes: left from (6, 13) three times, the player following the block.
  for (int i = 0; i < 3; ++i) {
    game.PlayerX = float(6 - i);
    game.PlayerY = 13;
    ASSERT_EQ(game.isAt(5 - i, 13), MyGame::kKindBlock);
    Push(kLeft);
    game.PlayerX -= 1;
    SettleSlides();
  }
  EXPECT_EQ(game.PushesLeft, 2);
  EXPECT_NE(BoardCopy(), loaded);
  for (int i = 0; i < 3; ++i) game.Backtrack();
  EXPECT_EQ(BoardCopy(), loaded);
  EXPECT_EQ(game.PushesLeft, 5);
  EXPECT_EQ(game.UndoDepth(), 0);
  EXPECT_EQ(game.PlayerX, 6);
  EXPECT_EQ(game.PlayerY, 13);
  game.Backtrack();
  EXPECT_EQ(BoardCopy(), loaded);
  EXPECT_EQ(game.PlayerX, 12);
  EXPECT_EQ(game.PlayerY, 10);
  EXPECT_EQ(game.PushesLeft, 5);
}

TEST_F(Board, UndoPutsThePlayerWhereThePushStartedNotWhereTheWalkEnded) {
  Draw({"......", "..B...", "......"});
  // Walked from (0, 1) to (1, 1), pushed right, then walked on to (2, 2).
  game.PlayerX = 1;
  game.PlayerY = 1;
  Push(kRight);
  game.PlayerX = 2;
  game.PlayerY = 2;
  game.Backtrack();
  EXPECT_EQ(game.PlayerX, 1);
  EXPECT_EQ(game.PlayerY, 1);
  EXPECT_EQ(Picture(6, 3), "......|..B...|......");
  EXPECT_EQ(game.PushesLeft, 10);
}

TEST_F(Board, UndoDuringTheSolvedCelebrationIsIgnored) {
  Draw({".Bo"});
  game.PlayerX = 0;
  game.PlayerY = 0;
  Push(kRight);
  game.PlayerX = 1;
  game.SolvedTimer = 30;
  game.Backtrack();
  EXPECT_EQ(Picture(3, 1), "..*");
  EXPECT_EQ(game.UndoDepth(), 1);
  EXPECT_EQ(game.PlayerX, 1);
}

TEST_F(Board, UndoMidStepLeavesThePlayerOnTheRestoredCell) {
  Draw({"...B..", "......"});
  game.PlayerX = 2;
  game.PlayerY = 0;
  Push(kRight);
  game.PlayerOffX = 0.4f;  // the push's step is under way
  game.Backtrack();
  EXPECT_EQ(game.PlayerX, 2);
  EXPECT_EQ(game.PlayerOffX, 0);
  EXPECT_EQ(game.PlayerOffY, 0);
}

}  // namespace
