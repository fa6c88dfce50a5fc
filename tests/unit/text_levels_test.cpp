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

// One push right puts every block on the target beside it.
const char* const kOnePush =
    "######\n"
    "#@$.##\n"
    "# $.##\n"
    "# $.##\n"
    "# $.##\n"
    "######\n";

// The targets lie behind walls the blocks can never pass.
const char* const kWalledOff =
    "#########\n"
    "#@$$$$ ##\n"
    "#      ##\n"
    "#########\n"
    "#....####\n"
    "#########\n";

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
