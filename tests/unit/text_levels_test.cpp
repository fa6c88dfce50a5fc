// Level files in the common text format: the built-in stages survive export and reading back,
// levels that cannot be stages here are kept with their reason, a level is placed on the board
// with its own start, the prover tells solvable from unsolvable, and the play records file reads
// back what it wrote and refuses a damaged one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MyGame.h"
#include "layout.h"
#include "level_prover.h"
#include "level_fixtures.h"
#include "play_records.h"
#include "stages/stage_table.h"
#include "temp_folder.h"
#include "text_levels.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

char CellAt(const Rules::TextLevel& level, int x, int y) { return level.Cells[size_t(x * 20 + y)]; }

}  // namespace

TEST(TextLevels, ExportedBuiltInStagesReadBackTheSame) {
  TempFolder folder;
  const std::string path = folder.Path + "/stages.txt";
  ASSERT_EQ(MyGame::ExportStages(path), 0);
  const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(ReadAll(path));
  ASSERT_EQ(int(levels.size()), kStageCount);
  for (int s = 0; s < kStageCount; ++s) {
    const Rules::TextLevel& level = levels[size_t(s)];
    ASSERT_TRUE(level.Playable) << "stage " << s << ": " << level.Why;
    EXPECT_EQ(level.Cells, Rules::ExpandLayout(kStageTable[s].Layout)) << "stage " << s;
    EXPECT_EQ(level.PlayerX, Rules::kStartX) << "stage " << s;
    EXPECT_EQ(level.PlayerY, Rules::kStartY) << "stage " << s;
    EXPECT_EQ(level.Title, "Stage " + std::to_string(s) + ", allowance " + std::to_string(kStageTable[s].Allowance));
  }
}

TEST(TextLevels, LevelsThatCannotBeStagesSayWhy) {
  const struct {
    const char* what;
    std::string text;
    std::string why;
  } cases[] = {
      {"five blocks", "#######\n#@$$$$$#\n#.... #\n#######\n", "has 5 blocks, not 4"},
      {"three targets", "#######\n#@$$$$#\n#...  #\n#######\n", "has 3 targets, not 4"},
      {"no player", "######\n#$$$$#\n#....#\n######\n", "has no player"},
      {"two players", "#######\n#@$$$$#\n#@....#\n#######\n", "has 2 players"},
      {"too wide", "##########################\n#@$$$$....               #\n##########################\n",
       "is 26 x 3, larger than the 25 x 20 board"},
      {"unknown character", "#######\n#@$$$$#\n#....x#\n#######\n", "holds the unknown character 'x'"},
      {"player on the board's edge", "#########################\n@ $$$$....              #\n#########################\n",
       "is open at the edge of the 25 x 20 board"},
  };
  for (const auto& c : cases) {
    const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(c.text);
    ASSERT_EQ(levels.size(), 1u) << c.what;
    EXPECT_FALSE(levels[0].Playable) << c.what;
    EXPECT_EQ(levels[0].Why, c.why) << c.what;
  }
}

TEST(TextLevels, ALevelIsPlacedInTheMiddleWithItsOwnStartAndItsHoles) {
  // Comments, a Windows line end, a blank line between levels and floor outside the walls.
  const std::string text =
      "; First\r\n"
      "  #######\r\n"
      "  #+$ ^ #\r\n"
      "  # $*$.#\r\n"
      "  #  . ##\r\n"
      "  ######\r\n"
      "\r\n"
      "; Second\n" +
      std::string(kOnePush);
  const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(text);
  ASSERT_EQ(levels.size(), 2u);
  const Rules::TextLevel& first = levels[0];
  ASSERT_TRUE(first.Playable) << first.Why;
  EXPECT_EQ(first.Title, "First");
  // 9 x 5 lands at column (25 - 9) / 2 = 8, row (20 - 5) / 2 = 7.
  EXPECT_EQ(first.PlayerX, 8 + 3);
  EXPECT_EQ(first.PlayerY, 7 + 1);
  EXPECT_EQ(CellAt(first, 11, 8), '2') << "player on a target leaves the target";
  EXPECT_EQ(CellAt(first, 12, 8), '5');
  EXPECT_EQ(CellAt(first, 14, 8), '4') << "'^' is a hole";
  EXPECT_EQ(CellAt(first, 13, 9), '7') << "'*' is a block on a target";
  EXPECT_EQ(CellAt(first, 8, 8), '1') << "the indent outside the walls is wall";
  EXPECT_EQ(CellAt(first, 16, 10), '1') << "the short row's missing corner is outside, so wall";
  EXPECT_EQ(CellAt(first, 0, 0), '1');
  EXPECT_EQ(levels[1].Title, "Second");
  EXPECT_TRUE(levels[1].Playable) << levels[1].Why;
  // Written out and read again, the placed level is the same stage.
  const std::vector<Rules::TextLevel> again =
      Rules::ParseTextLevels(Rules::EncodeTextLevel(first.Cells, first.PlayerX, first.PlayerY));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Cells, first.Cells);
  EXPECT_EQ(again[0].PlayerX, first.PlayerX);
  EXPECT_EQ(again[0].PlayerY, first.PlayerY);
}

// The same two levels as a clean file and as files are found in the wild: Windows line ends,
// prose before the first level, "Title:" and "Author:" lines after each level, and '-' and '_'
// for floor, even at the start of a row.
TEST(TextLevels, AFileInTheWildGivesTheSameLevelsAsTheCleanFile) {
  const std::string clean =
      "; Alpha\n"
      "  ######\n"
      "  #@$.##\n"
      "### $.##\n"
      "#   $.##\n"
      "# # $.##\n"
      "#    ###\n"
      "########\n"
      "\n"
      "; Beta\n" +
      std::string(kOnePush);
  const std::string wild =
      "A collection of levels\r\n"
      "Copyright (c) someone, 2026; play them all.\r\n"
      "\r\n"
      "--######\r\n"
      "__#@$.##\r\n"
      "### $.##\r\n"
      "#---$.##\r\n"
      "#-#-$.##\r\n"
      "#    ###\r\n"
      "########\r\n"
      "Title: Alpha\r\n"
      "Author: Someone\r\n"
      "\r\n"
      "######\r\n"
      "#@$.##\r\n"
      "#-$.##\r\n"
      "#_$.##\r\n"
      "# $.##\r\n"
      "######\r\n"
      "Title: Beta\r\n";
  const std::vector<Rules::TextLevel> expected = Rules::ParseTextLevels(clean);
  const std::vector<Rules::TextLevel> found = Rules::ParseTextLevels(wild);
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_EQ(found.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(expected[i].Playable) << expected[i].Why;
    EXPECT_TRUE(found[i].Playable) << i << ": " << found[i].Why;
    EXPECT_EQ(found[i].Cells, expected[i].Cells) << i;
    EXPECT_EQ(found[i].PlayerX, expected[i].PlayerX) << i;
    EXPECT_EQ(found[i].PlayerY, expected[i].PlayerY) << i;
    EXPECT_EQ(found[i].Title, expected[i].Title) << i;
  }
  EXPECT_EQ(found[0].Author, "Someone");
}

// The decoder checks the level's own start, not the board's centre, which its wall covers.
TEST(TextLevels, ALevelWithAWallAtTheBoardCentreStartsOnItsOwnCell) {
  const std::vector<Rules::TextLevel> levels = Rules::ParseTextLevels(kWallAtTheCentre);
  ASSERT_EQ(levels.size(), 1u);
  ASSERT_TRUE(levels[0].Playable) << levels[0].Why;
  const Rules::Stage& board = levels[0].Board;
  EXPECT_TRUE(board.Wall[Rules::CellAt(Rules::kStartX, Rules::kStartY)]);
  // 9 x 8 lands at column 8, row 6.
  EXPECT_EQ(board.Player, Rules::CellAt(8 + 1, 6 + 1));
  EXPECT_EQ(LevelProver::Prove(board).LeastPushes, 3);
}

TEST(TextLevels, TheProverFindsLeastPushesOrProvesThereAreNone) {
  const struct {
    const char* text;
    LevelProver::Verdict verdict;
    int least;
  } cases[] = {
      {kOnePush, LevelProver::Verdict::Solvable, 1},
      {kWalledOff, LevelProver::Verdict::Unsolvable, -1},
      // A level that is no stage reaches the prover as an empty board.
      {nullptr, LevelProver::Verdict::Undecided, -1},
  };
  std::vector<Rules::Stage> stages;
  for (const auto& c : cases) {
    if (!c.text) {
      stages.push_back(Rules::Stage{});
      continue;
    }
    const Rules::TextLevel level = Rules::ParseTextLevels(c.text).at(0);
    ASSERT_TRUE(level.Playable) << level.Why;
    stages.push_back(level.Board);
  }
  // On the worker, as the game runs it.
  LevelProver prover;
  prover.Start(stages);
  prover.Wait();
  for (size_t i = 0; i < stages.size(); ++i) {
    const LevelProver::Result r = prover.ResultOf(int(i));
    EXPECT_EQ(r.State, cases[i].verdict) << i;
    EXPECT_EQ(r.LeastPushes, cases[i].least) << i;
  }
}

// A level is called unsolvable only when every position it can reach was searched: a search cut
// by its bound says how many pushes it ruled out instead, and a search that found nothing within
// a push limit has not exhausted the level.
TEST(TextLevels, OnlyAnExhaustedSearchCallsALevelUnsolvable) {
  const Rules::TextLevel level = Rules::ParseTextLevels(kLongLevel).at(0);
  ASSERT_TRUE(level.Playable) << level.Why;
  const LevelProver::Result proven = LevelProver::Prove(level.Board);
  ASSERT_EQ(proven.State, LevelProver::Verdict::Solvable);
  EXPECT_GT(proven.LeastPushes, 40);
  const LevelProver::Result bounded = LevelProver::Prove(level.Board, 40);
  EXPECT_EQ(bounded.State, LevelProver::Verdict::Undecided);
  EXPECT_GT(bounded.NoneWithin, 0);
  EXPECT_LT(bounded.NoneWithin, proven.LeastPushes);
  // Searched to 27 pushes only, the level is not proven either way.
  const LevelProver::Result shallow = LevelProver::Prove(level.Board, LevelProver::kMaxStates, 27);
  EXPECT_EQ(shallow.State, LevelProver::Verdict::Undecided);
  EXPECT_EQ(shallow.NoneWithin, 27);

  Rules::SearchLimits limits;
  limits.MaxPushes = 27;
  const Rules::Exploration cut = Rules::Explore(level.Board, limits);
  EXPECT_TRUE(cut.Complete);
  EXPECT_FALSE(cut.Exhausted) << "27 pushes do not cover the level";
  const Rules::TextLevel walled = Rules::ParseTextLevels(kWalledOff).at(0);
  limits.MaxPushes = LevelProver::kMaxPushes;
  EXPECT_TRUE(Rules::Explore(walled.Board, limits).Exhausted);
}

TEST(PlayRecords, WhatIsWrittenReadsBackAndADamagedFileIsRefused) {
  PlayRecords::Store store;
  store.MoveSpeed = 2;
  EXPECT_TRUE(store.Solved(0x1234567890abcdefull, 3, 1, 9));
  EXPECT_FALSE(store.Solved(0x1234567890abcdefull, 3, 1, 11)) << "a worse result is no record";
  EXPECT_TRUE(store.Solved(0x1234567890abcdefull, 3, 1, 7));
  EXPECT_TRUE(store.Solved(42, 1, 0, 3));
  const std::vector<int> ints = PlayRecords::Encode(store);

  PlayRecords::Store read;
  ASSERT_TRUE(PlayRecords::Decode(ints, read));
  EXPECT_EQ(read.MoveSpeed, 2);
  EXPECT_EQ(read.Best(0x1234567890abcdefull, 1), 7);
  EXPECT_EQ(read.Best(0x1234567890abcdefull, 0), 0);
  EXPECT_EQ(read.Best(42, 0), 3);

  std::vector<int> flipped = ints;
  flipped[5] ^= 1;
  std::vector<int> cut(ints.begin(), ints.end() - 3);
  std::vector<int> huge = ints;
  huge[3] = 1 << 30;
  for (const auto& damaged : {flipped, cut, huge, std::vector<int>{}}) {
    PlayRecords::Store kept = read;
    EXPECT_FALSE(PlayRecords::Decode(damaged, kept));
    EXPECT_EQ(kept.Best(42, 0), 3) << "a refused file leaves the records as they were";
  }
}
