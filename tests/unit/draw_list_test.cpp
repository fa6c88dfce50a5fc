// The draw state and the records the drawing calls queue: geometry relative to the canvas
// centre, colours after clamping, the palette and hue calls, blend de-duplication across the
// hand-over, and the full-list guard.
#include <gtest/gtest.h>

#include "draw_fixtures.h"

namespace {

// Each test starts from ResetDrawingEngine. The list, the draw set and the image slots live in the
// global ASys, so without the reset one test's records would leak into the next.
class DrawList : public ::testing::Test {
protected:
  void SetUp() override { ResetDrawingEngine(core); }
  // Returns the i-th record queued in the global list.
  static const double* Rec(int i) { return ASys.Draw[i]; }
  // A plain colour fills both colour groups alike: slots 10..13 and 14..17, each read as alpha,
  // red, green, blue. Alpha is stored on a 0..255 scale, so an alpha of 0.5 appears as 127.5.
  static void ExpectColours(const double* rec, float a, float r, float g, float b) {
    for (int base : {10, 14}) {
      EXPECT_FLOAT_EQ(rec[base], a);
      EXPECT_FLOAT_EQ(rec[base + 1], r);
      EXPECT_FLOAT_EQ(rec[base + 2], g);
      EXPECT_FLOAT_EQ(rec[base + 3], b);
    }
  }
  TOLVCore core;
};

// Positions are stored relative to the canvas centre (400, 300), so x 100 becomes -300. SetSize(2)
// doubles the extents: a width of 20 becomes 40, and a height of 10 becomes -20, stored negated.
TEST_F(DrawList, RectIsStoredCentreRelativeAndScaledBySize) {
  core.SetSize(2);
  core.SetRot(30);
  core.SetCol(10, 20, 30, 0.5f);
  core.Rect(100, 50, 20, 10);
  ASSERT_EQ(ASys.DrawTo, 1);
  const double* rec = Rec(0);
  EXPECT_EQ(rec[0], TOLVSys::kKindRect);
  EXPECT_FLOAT_EQ(rec[1], 100 - 400);
  EXPECT_FLOAT_EQ(rec[2], 50 - 300);
  EXPECT_FLOAT_EQ(rec[3], 40);
  EXPECT_FLOAT_EQ(rec[4], -20);
  EXPECT_FLOAT_EQ(rec[18], 30);
  EXPECT_FLOAT_EQ(rec[19], 0.5f);
  EXPECT_FLOAT_EQ(rec[21], 0.5f);
  ExpectColours(rec, 127.5f, 10, 20, 30);
}

// Rect_UL(10, 10, 20, 40) puts the centre at (10 + 20/2, 10 + 40/2) = (20, 30). Rect_UL(0, 0, 8)
// takes its height from the width, so the centre is (4, 4) and the width is 8.
TEST_F(DrawList, RectULPutsTheTopLeftCornerAtXY) {
  core.Rect_UL(10, 10, 20, 40);
  core.Rect_UL(0, 0, 8);
  EXPECT_FLOAT_EQ(Rec(0)[1], 20 - 400);
  EXPECT_FLOAT_EQ(Rec(0)[2], 30 - 300);
  EXPECT_FLOAT_EQ(Rec(0)[3], 20);
  EXPECT_FLOAT_EQ(Rec(0)[4], -40);
  EXPECT_FLOAT_EQ(Rec(1)[1], 4 - 400);
  EXPECT_FLOAT_EQ(Rec(1)[3], 8);
}

// SetCol without an alpha keeps the previous 0.25, giving 63.75. Red 300 clamps to 255 and green
// -5 to 0. An alpha of 7 clamps to 255, and SetAlpha(-1) clamps to 0 while the colour stays.
TEST_F(DrawList, ColoursAndAlphasAreClampedNeverRejected) {
  core.SetCol(0, 0, 0, 0.25f);
  core.SetCol(300, -5, 128);
  core.Plot(0, 0);
  ExpectColours(Rec(0), 63.75f, 255, 0, 128);
  core.SetCol(1, 2, 3, 7);
  core.Plot(0, 0);
  ExpectColours(Rec(1), 255, 1, 2, 3);
  core.SetAlpha(-1);
  core.Plot(0, 0);
  ExpectColours(Rec(2), 0, 1, 2, 3);
}

TEST_F(DrawList, GradientPutsTheFirstColourOnTop) {
  core.SetGradient(255, 0, 0, 1, 0, 0, 999, 0.5f);
  core.Rect(400, 300, 10);
  const double* rec = Rec(0);
  // Colour B (slots 14..17) is the top edge, colour A (10..13) the bottom.
  EXPECT_FLOAT_EQ(rec[14], 255);
  EXPECT_FLOAT_EQ(rec[15], 255);
  EXPECT_FLOAT_EQ(rec[17], 0);
  EXPECT_FLOAT_EQ(rec[10], 127.5f);
  EXPECT_FLOAT_EQ(rec[11], 0);
  EXPECT_FLOAT_EQ(rec[13], 255);
}

// SetAlpha(0) before each call shows that Ink resets alpha to opaque. Negative numbers also pick a
// palette entry and are not rejected.
TEST_F(DrawList, InkPicksThePaletteByRemainder) {
  struct Case {
    int n;
    float r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0, 0},       {12, 255, 128, 0},   {-1, 255, 255, 255}, {-10, 0, 0, 0},
      {7, 180, 0, 255},   {8, 255, 0, 180},    {9, 255, 255, 255},  {25, 0, 255, 255},
  };
  for (const Case& c : cases) {
    core.SetAlpha(0);
    core.Ink(c.n);
    EXPECT_EQ(core.GetCol(0), 255) << "Ink(" << c.n << ") is opaque";
    EXPECT_EQ(core.GetCol(1), c.r) << "Ink(" << c.n << ")";
    EXPECT_EQ(core.GetCol(2), c.g) << "Ink(" << c.n << ")";
    EXPECT_EQ(core.GetCol(3), c.b) << "Ink(" << c.n << ")";
  }
}

// Hues outside 0..360 wrap: 480 gives green like 120, and 360 gives red like 0. A saturation of 0
// gives grey at v * 255, so 0.5 yields 127.5. Hue 30 lies halfway into the first sector, so green
// is 127.5.
TEST_F(DrawList, HsvToRgbCoversEverySector) {
  struct Case {
    double h, s, v;
    float r, g, b;
  };
  const Case cases[] = {
      {0, 1, 1, 255, 0, 0},       {60, 1, 1, 255, 255, 0},  {120, 1, 1, 0, 255, 0},
      {180, 1, 1, 0, 255, 255},   {240, 1, 1, 0, 0, 255},   {300, 1, 1, 255, 0, 255},
      {480, 1, 1, 0, 255, 0},     {360, 1, 1, 255, 0, 0},   {90, 0, 0.5, 127.5f, 127.5f, 127.5f},
      {30, 1, 1, 255, 127.5f, 0}, {-90, 1, 1, 255, 0, 255}, {0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    core.HSV2RGB(c.h, c.s, c.v);
    EXPECT_NEAR(core.GetCol(1), c.r, 0.01) << "hue " << c.h;
    EXPECT_NEAR(core.GetCol(2), c.g, 0.01) << "hue " << c.h;
    EXPECT_NEAR(core.GetCol(3), c.b, 0.01) << "hue " << c.h;
    EXPECT_EQ(core.GetCol(0), 255);
  }
  core.InkRot(240, 0.5f);
  EXPECT_NEAR(core.GetCol(1), 127.5f, 0.01);
  EXPECT_NEAR(core.GetCol(3), 255, 0.01);
}

// GetCol reads DrawSet slots 0..30, and slot 8 holds the rotation. Indices outside that range read
// as 0 rather than failing.
TEST_F(DrawList, GetColReadsOnlyTheFirst31Slots) {
  core.SetRot(45);
  EXPECT_EQ(core.GetCol(8), 45);
  EXPECT_EQ(core.GetCol(-1), 0);
  EXPECT_EQ(core.GetCol(31), 0);
}

// DrawSet[10] keeps half the thickness, so 4 is stored as 2. Zero and negative thicknesses fall to
// the floor of 0.025.
TEST_F(DrawList, LineThicknessHasAFloor) {
  const std::pair<float, float> cases[] = {{0, 0.025f}, {-3, 0.025f}, {4, 2}};
  for (const auto& [thickness, half] : cases) {
    core.SetLineThickness(thickness);
    EXPECT_FLOAT_EQ(ASys.DrawSet[10], half) << "thickness " << thickness;
  }
}

// SetBlend queues a record only when the mode differs from CurBlend: 2 is queued, the repeated 2
// is skipped, 1 is queued, and the repeated 1 is skipped. The later SetBlend(2) adds a third
// record. BufferGame then hands all 3 over, empties the list and sets CurBlend back to 1.
TEST_F(DrawList, BlendIsQueuedOnceUntilTheHandOver) {
  core.SetBlend(2);
  core.SetBlend(2);
  core.SetBlend(1);
  core.SetBlend(1);
  ASSERT_EQ(ASys.DrawTo, 2);
  EXPECT_EQ(Rec(0)[0], TOLVSys::kKindBlend);
  EXPECT_EQ(Rec(0)[1], 2);
  EXPECT_EQ(Rec(1)[1], 1);
  core.SetBlend(2);
  core.BufferGame();
  EXPECT_EQ(ASys.DrawTo, 0);
  EXPECT_EQ(ASys.CurBlend, 1);
  EXPECT_EQ(DrawToRT, 3);
  // The renderer starts every frame in mode 1, so the next frame must ask for mode 2 again.
  core.SetBlend(2);
  ASSERT_EQ(ASys.DrawTo, 1);
  EXPECT_EQ(Rec(0)[1], 2);
}

// DrawR receives the records in order. Oval(4, 5, 6) carries an extent of 12, twice its radius.
TEST_F(DrawList, HandOverCopiesTheListForTheRenderer) {
  core.Rect(1, 2, 3);
  core.Oval(4, 5, 6);
  core.BufferGame();
  ASSERT_EQ(DrawToRT, 2);
  EXPECT_EQ(DrawR[0][0], TOLVSys::kKindRect);
  EXPECT_EQ(DrawR[1][0], TOLVSys::kKindOval);
  EXPECT_FLOAT_EQ(DrawR[1][3], 12);
}

// SetSize(3) has no effect on a line. A thickness of 2 gives a half-width of 1, so the corners sit
// at y 101 and y 99 around the horizontal segment, listed in order around the quad.
TEST_F(DrawList, LineIsAQuadAsWideAsTheThicknessWhateverTheSize) {
  core.SetSize(3);
  core.SetLineThickness(2);
  core.Line(100, 100, 110, 100);
  ASSERT_EQ(ASys.DrawTo, 1);
  const double* rec = Rec(0);
  EXPECT_EQ(rec[0], TOLVSys::kKindQuad);
  const double expected[8] = {100, 101, 110, 101, 110, 99, 100, 99};
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(rec[1 + i], expected[i] - (i % 2 == 0 ? 400 : 300), 1e-3) << "slot " << 1 + i;
}

// The first radius is horizontal and the second vertical. The apex is (100, 100 - 20). The other
// two points lie 120 degrees on either side: x = 100 ± 10 · sin 120° = 100 ± 8.660, and y = 100 +
// 20 · 0.5 = 110.
TEST_F(DrawList, TriPointsSitOnAnEllipseStartingStraightUp) {
  core.Tri(100, 100, 10, 20);
  const double* rec = Rec(0);
  EXPECT_EQ(rec[0], TOLVSys::kKindTri);
  EXPECT_NEAR(rec[1], 100 - 400, 1e-3);
  EXPECT_NEAR(rec[2], 80 - 300, 1e-3);
  EXPECT_NEAR(rec[3], 100 + 8.660 - 400, 1e-2);
  EXPECT_NEAR(rec[4], 110 - 300, 1e-3);
  EXPECT_NEAR(rec[5], 100 - 8.660 - 400, 1e-2);
  EXPECT_NEAR(rec[6], 110 - 300, 1e-3);
  // Rotated a quarter turn, the first point lies to the right of the centre.
  core.SetRot(90);
  core.Tri(100, 100, 10, 20);
  EXPECT_NEAR(Rec(1)[1], 110 - 400, 1e-3);
  EXPECT_NEAR(Rec(1)[2], 100 - 300, 1e-3);
  // Tri_Fix moves the centre half a radius away from the apex for k = 1.
  core.SetRot(0);
  core.Tri_Fix(100, 100, 10, 20, 1);
  EXPECT_NEAR(Rec(2)[2], 80 + 10 - 300, 1e-3);
}

// At size 2, a radius of 5 gives an extent of 20, and Fan(0, 0, 4) gives 16. Oval_UL(0, 0, 10, 20)
// centres at (5, 10).
TEST_F(DrawList, RoundShapesAndFansCarryTheirExtents) {
  core.SetSize(2);
  core.Circle(50, 60, 5);
  core.Oval_UL(0, 0, 10, 20);
  core.Fan(0, 0, 4);
  EXPECT_EQ(Rec(0)[0], TOLVSys::kKindOval);
  EXPECT_FLOAT_EQ(Rec(0)[3], 20);
  EXPECT_FLOAT_EQ(Rec(0)[4], -20);
  EXPECT_FLOAT_EQ(Rec(1)[1], 5 - 400);
  EXPECT_FLOAT_EQ(Rec(1)[2], 10 - 300);
  EXPECT_EQ(Rec(2)[0], TOLVSys::kKindFan);
  EXPECT_FLOAT_EQ(Rec(2)[3], 16);
  EXPECT_FLOAT_EQ(Rec(2)[4], -16);
}

// The quad overshoots the canvas on every side by a margin of 8 without overscan and 128 with an
// overscan of 0.2. Its corners run from (800 + m, 600 + m) to (-m, -m), stored relative to the
// centre.
TEST_F(DrawList, ClsGradientCoversTheCanvasWithAMargin) {
  const std::pair<float, float> cases[] = {{0, 8}, {0.2f, 128}};
  for (const auto& [overscan, m] : cases) {
    ASys.DrawTo = 0;
    core.Overscan = overscan;
    core.CLSGradient(255, 0, 0, 1, 0, 0, 255, 1);
    const double* rec = Rec(0);
    EXPECT_EQ(rec[0], TOLVSys::kKindQuad);
    EXPECT_FLOAT_EQ(rec[1], 800 + m - 400);
    EXPECT_FLOAT_EQ(rec[2], 600 + m - 300);
    EXPECT_FLOAT_EQ(rec[5], -m - 400);
    EXPECT_FLOAT_EQ(rec[6], -m - 300);
    EXPECT_FLOAT_EQ(rec[15], 255) << "top colour is the first";
  }
}

// CLS clamps 300 to 255 and -4 to 0. FadeCLS writes the target into slot 27 and leaves the current
// colour alone. A rate of 0.5 leaves slot 28 at 1, while 8 is stored as given. After SetCLSRot,
// slot 25 matches slot 22.
TEST_F(DrawList, ClearColourCallsClampAndSetTheFade) {
  core.CLS(300, 10, -4);
  const float* d = ASys.DrawSet;
  EXPECT_EQ(d[22], 255);
  EXPECT_EQ(d[23], 10);
  EXPECT_EQ(d[24], 0);
  EXPECT_EQ(d[27], 0);
  EXPECT_EQ(d[28], 1);
  core.FadeCLS(0, 0, 100, 0.5f);
  EXPECT_EQ(d[22], 255) << "the current colour only moves when a frame is drawn";
  EXPECT_EQ(d[27], 100);
  EXPECT_EQ(d[28], 1);
  core.FadeCLS(0, 0, 100, 8);
  EXPECT_EQ(d[28], 8);
  core.SetCLSRot(90, 0, 100);
  EXPECT_NEAR(d[22], 200, 1e-3);
  EXPECT_NEAR(d[23], 50, 1e-3);
  EXPECT_NEAR(d[24], 50, 1e-3);
  EXPECT_EQ(d[25], d[22]);
}

// Empty slots, including the out-of-range slots -1 and 500, queue no record. DrawBlur and QuadImg
// log "Missing Image n" and DrawBuffer logs its own message, while DrawImg logs nothing.
TEST_F(DrawList, ImagesOfEmptySlotsQueueNothing) {
  testing::internal::CaptureStdout();
  core.DrawImg(5, 0, 0);
  core.DrawImg(-1, 0, 0);
  core.DrawImg(500, 0, 0);
  core.DrawBlur(7, 0, 0);
  core.QuadImg(8, 0, 0, 1, 0, 1, 1, 0, 1, 0);
  core.DrawBuffer();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ASys.DrawTo, 0);
  EXPECT_NE(log.find("Missing Image 7"), std::string::npos);
  EXPECT_NE(log.find("Missing Image 8"), std::string::npos);
  EXPECT_NE(log.find("Previous Buffer Missing"), std::string::npos);
  EXPECT_EQ(log.find("Missing Image 5"), std::string::npos) << "DrawImg stays silent";
}

// Slot 3 is filled by CreateBuffer first; otherwise DrawImg would queue nothing. Position 410 is
// stored as 10 from the centre, slot 28 carries the slot number 3, and the frame argument 2 is
// carried in the record.
TEST_F(DrawList, ImageRecordsCarryTheirScaleSlotAndFrame) {
  core.CreateBuffer(3, 64);
  ASys.ImageScale = 800.0f / 512.0f;
  core.SetSize(0.5f);
  core.DrawImg(3, 410, 310, 2);
  const double* rec = Rec(0);
  EXPECT_EQ(rec[0], TOLVSys::kKindImage);
  EXPECT_FLOAT_EQ(rec[1], 10);
  EXPECT_FLOAT_EQ(rec[2], 10);
  EXPECT_FLOAT_EQ(rec[3], 200 * 800.0f / 512.0f);
  EXPECT_FLOAT_EQ(rec[4], -200 * 800.0f / 512.0f);
  EXPECT_EQ(rec[27], 2);
  EXPECT_EQ(rec[28], 3);
  EXPECT_EQ(rec[29], 2);
}

// The list is filled to kDrawRecords first. After that, each drawing call is dropped whole: DrawTo
// stays at the limit, the DrawSet snapshot is unchanged, and CurBlend stays 1. The hand-over then
// passes exactly the full count.
TEST_F(DrawList, AFullListDropsFurtherRecordsAndKeepsTheState) {
  for (int i = 0; i < TOLVSys::kDrawRecords; ++i) core.Plot(0, 0);
  ASSERT_EQ(ASys.DrawTo, TOLVSys::kDrawRecords);
  core.SetCol(1, 2, 3);
  core.SetRot(7);
  core.CreateBuffer(4, 8);
  float before[TOLVSys::kDrawSetSlots];
  std::copy(std::begin(ASys.DrawSet), std::end(ASys.DrawSet), before);

  core.Rect(0, 0, 5);
  core.Line(0, 0, 9, 9);
  core.Tri(0, 0, 5, 5);
  core.Fan(0, 0, 5);
  core.DrawImg(4, 0, 0);
  core.QuadImg(4, 0, 0, 1, 0, 1, 1, 0, 1, 0);
  core.Text(0, 0, "overflow");
  core.SetBlend(2);

  EXPECT_EQ(ASys.DrawTo, TOLVSys::kDrawRecords);
  EXPECT_EQ(ASys.CurBlend, 1) << "a dropped blend record must not count as queued";
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(ASys.DrawSet)));
  core.BufferGame();
  EXPECT_EQ(DrawToRT, TOLVSys::kDrawRecords);
}

}  // namespace
