// The idea catalogue on small stages: for each idea, a stage whose every best solution shows it
// and one whose best solutions do not; lines of pushes that nearly show an idea and must not
// count; and the difficulty scale and names the editor and the reports read.
#include <gtest/gtest.h>

#include "ideas.h"
#include "search.h"
#include "stage_picture.h"

namespace {

using Rules::Idea;
using Picture = std::vector<std::string>;

// The smallest stages found that show each idea (docs/ideas.md draws them with their solutions).
const Picture kPinOnly = {"##", "#@.#B#", "#BBoo#", "#o#Bo#"};
const Picture kHold = {"##", "#Bo.o#", "#BoB#", "#Bo.@#"};
const Picture kLever = {"##", "#o#o#o#", "#@.BoB#", "#B..#B#"};
const Picture kOvershoot = {"##", "#....oB#", "#.Bo.B#", "#@oB#o.#"};
const Picture kWrongWay = {"##", "#.B@B#", "##oB.#", "#Booo#"};
const Picture kRound = {"##", "#B.oBo#", "#B.o@#", "#...Bo#"};
const Picture kHoleWalk = {"##", "#.Boo.#", "#.^B..#", "#.o..o#", "#B.#@B#"};
const Picture kOverHole = {"##", "#BBoo#", "#B.o^#", "#@B^o#"};
const Picture kRevisit = {"##", "#B.@#", "#oB..#", "#oB.B#", "#oo#"};
const Picture kReach = {"##", "#.##o#", "#.o#B#", "#B@oo#", "#.B.B#"};

Rules::StageIdeasResult IdeasOf(const Picture& picture) {
  const Rules::Stage stage = StageFromPicture(picture);
  // One spare push, as the short stages that introduce an idea have.
  const int least = Rules::Solve(stage, Rules::kMaxAllowance).MinPushes;
  return Rules::StageIdeas(stage, least + 1);
}

TEST(Ideas, EachIdeaIsFoundInAStageThatNeedsItAndNotInOneThatDoesNot) {
  const struct {
    Idea idea;
    const Picture& shows;
    const Picture& lacks;
  } cases[] = {
      {Idea::WallPin, kPinOnly, kOverHole},  // blocks cross the holes side by side, never held
      {Idea::BlockHold, kHold, kPinOnly},
      {Idea::Lever, kLever, kPinOnly},
      {Idea::Overshoot, kOvershoot, kLever},
      {Idea::WrongWay, kWrongWay, kPinOnly},
      {Idea::WalkRound, kRound, kPinOnly},
      {Idea::HoleBarsWalk, kHoleWalk, kOverHole},  // holes, but no walk passes near one
      {Idea::OverHole, kOverHole, kHoleWalk},      // a hole no block crosses
      {Idea::TargetRevisit, kRevisit, kPinOnly},
      {Idea::Reach, kReach, kPinOnly},
  };
  for (const auto& c : cases) {
    const Rules::StageIdeasResult shows = IdeasOf(c.shows);
    ASSERT_TRUE(shows.Solved) << Rules::IdeaName(c.idea);
    EXPECT_TRUE(Rules::HasIdea(shows.Ideas, c.idea))
        << Rules::IdeaName(c.idea) << " not in " << Rules::IdeaNames(shows.Ideas);
    const Rules::StageIdeasResult lacks = IdeasOf(c.lacks);
    ASSERT_TRUE(lacks.Solved) << Rules::IdeaName(c.idea);
    EXPECT_FALSE(Rules::HasIdea(lacks.Ideas, c.idea))
        << Rules::IdeaName(c.idea) << " in " << Rules::IdeaNames(lacks.Ideas);
  }
}

// An open room with a block on the top row and one in the middle: lines of pushes written by
// hand that show an idea, beside ones that come close and must not count.
const Picture kOpenRoom = {
    "#########",  //
    "#B......#",  //
    "#..B.@..#",  //
    "#.......#",  //
    "#########",
};
// The same room with the top block a cell off the wall, so nothing pins it.
const Picture kOpenRoomUnpinned = {
    "#########",  //
    "#.B.....#",  //
    "#..B.@..#",  //
    "#.......#",  //
    "#########",
};
// A block that reaches a target with a wall behind it, and a block below it.
const Picture kTargetByTheWall = {
    "#######",  //
    "#@.Bo##",  //
    "#.B...#",  //
    "#.....#",  //
    "#######",
};

constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

TEST(Ideas, LinesThatComeCloseToAnIdeaDoNotShowIt) {
  const struct {
    const char* what;
    const Picture& picture;
    std::vector<Rules::PushStep> line;
    Idea idea;
    bool shown;
  } cases[] = {
      // Left then right: the wall holds the top block on the way left, so it ends a cell over.
      {"lever", kOpenRoom, {{4, 2, kLeft}, {1, 2, kRight}}, Idea::Lever, true},
      {"every block back where it was", kOpenRoomUnpinned, {{4, 2, kLeft}, {1, 2, kRight}},
       Idea::Lever, false},
      {"a wall holds a block", kOpenRoom, {{4, 2, kLeft}}, Idea::WallPin, true},
      {"no wall in any block's way", kOpenRoomUnpinned, {{4, 2, kLeft}}, Idea::WallPin, false},
      // The middle block goes right twice, then back once.
      {"overshoot", kOpenRoomUnpinned, {{2, 2, kRight}, {3, 2, kRight}, {6, 2, kLeft}},
       Idea::Overshoot, true},
      {"one cell out and back", kOpenRoomUnpinned, {{2, 2, kRight}, {5, 2, kLeft}},
       Idea::Overshoot, false},
      // Onto the target by the wall, held there while the lower block moves on, then off it.
      {"leaves a parked target", kTargetByTheWall, {{2, 1, kRight}, {2, 2, kRight}, {5, 2, kLeft}},
       Idea::TargetRevisit, true},
      {"parked and stays", kTargetByTheWall, {{2, 1, kRight}, {2, 2, kRight}},
       Idea::TargetRevisit, false},
      // Away from where the blocks end, but the next push's start was open anyway.
      {"wrong way with the way already open", kOpenRoomUnpinned,
       {{2, 2, kRight}, {3, 2, kRight}, {6, 2, kLeft}}, Idea::WrongWay, false},
      // Round one block only: two steps more than straight through it, not a walk round.
      {"round a single block", kOpenRoomUnpinned, {{2, 2, kRight}, {5, 2, kLeft}},
       Idea::WalkRound, false},
  };
  for (const auto& c : cases) {
    const Rules::IdeaSet ideas = Rules::IdeasOfLine(StageFromPicture(c.picture), c.line);
    EXPECT_EQ(Rules::HasIdea(ideas, c.idea), c.shown) << c.what << ": " << Rules::IdeaNames(ideas);
  }
}

TEST(Ideas, AStageWithoutASolutionHasNoIdeasAndNoDifficulty) {
  // The stage needs two pushes; an allowance of one solves nothing.
  const Rules::StageIdeasResult r = Rules::StageIdeas(StageFromPicture(kPinOnly), 1);
  EXPECT_FALSE(r.Solved);
  EXPECT_EQ(r.Ideas, 0u);
  EXPECT_EQ(r.Difficulty, 0);
}

TEST(Ideas, DifficultyRisesWithEachIdeaTheForcedPushesAndTheSearchWork) {
  const Rules::IdeaSet pin = Rules::IdeaBit(Idea::WallPin);
  const Rules::IdeaSet pinLever = pin | Rules::IdeaBit(Idea::Lever);
  const double base = Rules::DifficultyOf(pin, 0.2, 2.0);
  EXPECT_GT(Rules::DifficultyOf(pinLever, 0.2, 2.0), base);
  EXPECT_GT(Rules::DifficultyOf(pin, 0.8, 2.0), base);
  EXPECT_GT(Rules::DifficultyOf(pin, 0.2, 3.0), base);
}

TEST(Ideas, NamesReadBackAsTheSameSet) {
  const struct {
    Rules::IdeaSet set;
    const char* names;
  } cases[] = {
      {0, "-"},
      {Rules::IdeaBit(Idea::Lever), "lever"},
      {Rules::IdeaBit(Idea::WallPin) | Rules::IdeaBit(Idea::Reach), "pin+reach"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rules::IdeaNames(c.set), c.names);
    Rules::IdeaSet read = 0;
    EXPECT_TRUE(Rules::ParseIdeaNames(c.names, read));
    EXPECT_EQ(read, c.set) << c.names;
  }
  Rules::IdeaSet read = 0;
  EXPECT_FALSE(Rules::ParseIdeaNames("pin+levers", read));
}

}  // namespace
