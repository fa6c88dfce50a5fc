// The engine's random generators: reproducible from a seed, even over a range, and the
// clock-mixed generator leaves the seeded sequence alone.
#include <gtest/gtest.h>

#include <vector>

#include "TOLVCore.h"

namespace {

// Each test starts from GameNum 576, which the value returned by SeedRnd depends on.
struct Random : testing::Test {
  TOLVCore core;
  void SetUp() override { core.GameNum = 576; }
  // Reseeds before drawing, so every call restarts the sequence and two calls with one seed can be
  // compared whole.
  std::vector<float> Draws(int seed, int n) {
    core.SeedRnd(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(core.Rnd(1));
    return out;
  }
};

TEST_F(Random, TheSameSeedGivesTheSameSequence) {
  const std::vector<float> first = Draws(0, 50);
  EXPECT_EQ(Draws(0, 50), first);
  EXPECT_NE(Draws(1, 50), first);
  for (float v : first) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
}

// The 37 draws under seed 99 must leave no trace on the sequence from seed 1234.
TEST_F(Random, ReseedingRestartsTheSequenceWhateverWasDrawnBefore) {
  const std::vector<float> level = Draws(1234, 10);
  Draws(99, 37);
  EXPECT_EQ(Draws(1234, 10), level);
}

// With GameNum 576, seed 0 gives 576 and seed 773 (256 × 3 + 5) gives 579.
TEST_F(Random, SeedingReturnsTheAccumulatorFromTheSeedAndGameNumber) {
  EXPECT_EQ(core.SeedRnd(0), 576);
  EXPECT_EQ(core.SeedRnd(256 * 3 + 5), 579);
}

TEST_F(Random, RandCoversItsInclusiveRangeEvenly) {
  core.SeedRnd(7);
  // Seven slots, so the check that 6 never came reads inside the array.
  int counts[7] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    const int v = core.Rand(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 5);
    counts[v] += 1;
  }
  EXPECT_EQ(counts[6], 0);
  // 60000 draws over six values: each count must be within 1000 of 10000, a tenth either way.
  for (int v = 0; v <= 5; ++v) EXPECT_NEAR(counts[v], draws / 6, draws / 6 / 10) << "value " << v;
  // The one-argument form is checked to stay within 0 to 3 inclusive.
  for (int i = 0; i < 1000; ++i) {
    const int v = core.Rand(3);
    ASSERT_TRUE(v >= 0 && v <= 3) << v;
  }
}

TEST_F(Random, EqualOrReversedBoundsStayBetweenThem) {
  core.SeedRnd(3);
  EXPECT_EQ(core.Rnd(4, 4), 4.0f);
  for (int i = 0; i < 100; ++i) {
    // Reversed bounds still give values above 5 and at most 10.
    const float v = core.Rnd(10, 5);
    EXPECT_GT(v, 5.0f);
    EXPECT_LE(v, 10.0f);
  }
}

TEST_F(Random, ClockMixedDrawsDoNotDisturbTheSeededSequence) {
  core.SeedRnd(42);
  const float a1 = core.Rnd(1);
  const float a2 = core.Rnd(1);
  core.SeedRnd(42);
  EXPECT_EQ(core.Rnd(1), a1);
  // Five tRnd draws and a tRand sit between the two seeded draws, yet the second seeded draw is
  // still a2.
  for (int i = 0; i < 5; ++i) core.tRnd(1);
  EXPECT_EQ(core.tRand(0, 0), 0);
  EXPECT_EQ(core.Rnd(1), a2);
  for (int i = 0; i < 1000; ++i) {
    const int v = core.tRand(2, 4);
    ASSERT_TRUE(v >= 2 && v <= 4) << v;
  }
}

}  // namespace

namespace {

TEST(RandomNegativeSeed, StaysInsideTheTableAndInRange) {
  TOLVCore core;
  core.GameNum = 0;
  // Negative seeds down to the most negative int; each draw only has to stay between -1 and 2.
  for (int seed : {-1, -255, -256, -100000, -2147483647}) {
    core.SeedRnd(seed);
    for (int i = 0; i < 100; ++i) {
      const float v = core.Rnd(1);
      ASSERT_TRUE(v > -1.0f && v < 2.0f) << seed;
    }
  }
}

}  // namespace
