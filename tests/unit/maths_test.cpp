// Degree maths, the spiral walk of the level grid and the collision tests.
#include <gtest/gtest.h>

#include "TOLVCore.h"

using Core = TOLVCore;

// Atan2 gives 0 for a target straight above (negative y) and grows clockwise, so a target to the
// right is near 90 and one to the left near -90; the tolerances admit the small excess the
// function returns at 90 and 180.
TEST(Headings, MeasuredClockwiseFromStraightUpOnAYDownScreen) {
  EXPECT_NEAR(Core::Atan2(0, 0, 10, 0), 90.0015f, 1e-3);
  EXPECT_NEAR(Core::Atan2(0, 0, 0, -10), 0.0f, 1e-4);
  EXPECT_NEAR(Core::Atan2(0, 0, 0, 10), 180.003f, 1e-2);
  EXPECT_NEAR(Core::Atan2(0, 0, -10, 0), -90.0015f, 1e-3);
  EXPECT_NEAR(Core::Sin(90), 1.0f, 1e-6);
  EXPECT_NEAR(Core::Cos(180), -1.0f, 1e-6);
}

TEST(WhichWayDoIGo, GivesTheSignedShortTurnOnA0To359Circle) {
  // Turns to the left come out one degree short of the difference, so 10 to 350 gives -19 and 0 to
  // 359 gives 0; starts of 720 and -90 act like 0 and 270.
  const struct { float from, to, turn; } cases[] = {
      {0, 90, 90}, {350, 10, 20}, {10, 350, -19}, {0, 270, -89}, {0, 359, 0}, {720, 90, 90},
      {-90, 0, 90},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Core::WhichWayDoIGo(c.from, c.to), c.turn) << c.from << " -> " << c.to;
}

TEST(SpiralAt, NumbersAFiveByFiveGridOutwardsFromTheCentre) {
  const int expected[5][5] = {
      {25, 10, 11, 12, 13}, {24, 9, 2, 3, 14}, {23, 8, 1, 4, 15}, {22, 7, 6, 5, 16},
      {21, 20, 19, 18, 17},
  };
  // Coordinates are 1-based and passed column first, while the table is indexed row first.
  for (int row = 1; row <= 5; ++row)
    for (int col = 1; col <= 5; ++col)
      EXPECT_EQ(Core::SpiralAt(col, row, 5, 5), expected[row - 1][col - 1]) << col << "," << row;
}

// On a 4 by 4 grid the centre is cell 2,2, the walk's third ring is never completed, and column 4
// and row 4 stay unnumbered.
TEST(SpiralAt, CellsAWalkNeverReachesOnAnEvenGridGiveZero) {
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Core::SpiralAt(4, i, 4, 4), 0) << "column 4, row " << i;
    EXPECT_EQ(Core::SpiralAt(i, 4, 4, 4), 0) << "row 4, column " << i;
  }
  EXPECT_EQ(Core::SpiralAt(2, 2, 4, 4), 1);
  // Cell 1,1 ends the second ring, the ninth cell walked.
  EXPECT_EQ(Core::SpiralAt(1, 1, 4, 4), 9);
  EXPECT_EQ(Core::SpiralAt(0, 0, 5, 5), 0);
}

// A 3-4-5 triangle puts the point exactly on the radius, and 3 is exactly the sum of the two
// radii.
TEST(Collision, CircleAndRectangleTestsCountTouchingAsColliding) {
  EXPECT_TRUE(Core::Collide_Point_Circle(3, 4, 0, 0, 5));
  EXPECT_FALSE(Core::Collide_Point_Circle(3, 4.01f, 0, 0, 5));
  EXPECT_TRUE(Core::Collide_Circle_Circle(0, 0, 1, 3, 0, 2));
  EXPECT_FALSE(Core::Collide_Circle_Circle(0, 0, 1, 3.01f, 0, 2));
  EXPECT_TRUE(Core::Collide_Rect_Rect(0, 0, 2, 2, 2, 0, 2, 2));
  EXPECT_FALSE(Core::Collide_Rect_Rect(0, 0, 2, 2, 2.01f, 0, 2, 2));
}

TEST(Collision, ComplexRectangleTestNeedsAnEdgeInsideTheOther) {
  // A wide flat bar crossing a tall thin one through their middles: overlap but no edge inside.
  EXPECT_TRUE(Core::Collide_Rect_Rect(0, 0, 10, 1, 0, 0, 1, 10));
  EXPECT_FALSE(Core::Collide_Rect_Rect_Complex(0, 0, 10, 1, 0, 0, 1, 10));
  // Overlapping corners of two 4 by 4 squares put an edge inside the other, and a rectangle wholly
  // inside another also counts.
  EXPECT_TRUE(Core::Collide_Rect_Rect_Complex(0, 0, 4, 4, 3, 3, 4, 4));
  EXPECT_TRUE(Core::Collide_Rect_Rect_Complex(0, 0, 10, 10, 1, 1, 2, 2));
}

TEST(Collision, SegmentsReportTheirCrossingPointAndOnlyThey) {
  ASSERT_TRUE(Core::Collide_Line_Line(0, 0, 10, 10, 0, 10, 10, 0));
  EXPECT_FLOAT_EQ(Core::CollideX, 5);
  EXPECT_FLOAT_EQ(Core::CollideY, 5);
  // Touching at an end point counts.
  EXPECT_TRUE(Core::Collide_Line_Line(0, 0, 5, 0, 5, 0, 5, 5));
  // Parallel, degenerate and missing segments fail and leave the point unset.
  const float misses[][8] = {
      {0, 0, 10, 0, 0, 1, 10, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 5, 0, 6, -1}};
  // Each miss must also reset the crossing point to -3717.
  for (const auto& m : misses) {
    EXPECT_FALSE(Core::Collide_Line_Line(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7]));
    EXPECT_EQ(Core::CollideX, -3717);
    EXPECT_EQ(Core::CollideY, -3717);
  }
  // A hit followed by a collision test of another kind shows that test clears the point too.
  Core::Collide_Line_Line(0, 0, 10, 10, 0, 10, 10, 0);
  Core::Collide_Point_Circle(0, 0, 0, 0, 1);
  EXPECT_EQ(Core::CollideX, -3717) << "every test clears the last crossing point";
}
