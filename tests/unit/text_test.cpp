// Text: widths from the font table at the current size, where each glyph record lands for the
// three alignments and under rotation, and how control codes are drawn.
#include <gtest/gtest.h>

#include "draw_fixtures.h"

namespace {

constexpr int kFont = 51;

class TextDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    ResetDrawingEngine(core);
    core.CreateBuffer(kFont, 32);
    core.SetFont(kFont);
  }
  // Canvas position and frame of the i-th queued glyph.
  static float GlyphX(int i) { return float(ASys.Draw[i][1] + rw2); }
  static float GlyphY(int i) { return float(ASys.Draw[i][2] + rh2); }
  static int GlyphFrame(int i) { return int(ASys.Draw[i][29]); }
  TOLVCore core;
};

TEST_F(TextDrawing, StringWidthSumsAdvancesAtTheCurrentSize) {
  struct Case {
    const char* text;
    float size, width;
  };
  const Case cases[] = {
      {"Hi", 1, 18}, {"Hi", 2, 36},   {"", 1, 0},        {"\tA\n", 1, 14},
      {"Mw", 1, 42}, {"0_V", 0.5f, 22.5f}, {"@m~", 1, 72}, {"{|}", 1, 25},
  };
  for (const Case& c : cases) {
    core.SetSize(c.size);
    EXPECT_FLOAT_EQ(core.StringWidth(c.text), c.width) << '"' << c.text << "\" at " << c.size;
  }
  core.SetSize(1);
  EXPECT_FLOAT_EQ(core.StringWidth('#'), 18);
  EXPECT_FLOAT_EQ(core.CharWidth('\x01'), 0);
}

TEST_F(TextDrawing, AlignmentMovesTheStartByHalfWidths) {
  // "Hi" is 18 wide; the first glyph sits one space advance (14) past the start point.
  const std::pair<float, float> cases[] = {{0, 100 + 14}, {1, 91 + 14}, {2, 82 + 14}};
  for (const auto& [align, firstX] : cases) {
    ASys.DrawTo = 0;
    core.Text(100, 50, "Hi", align);
    ASSERT_EQ(ASys.DrawTo, 2);
    EXPECT_FLOAT_EQ(GlyphX(0), firstX) << "align " << align;
    EXPECT_FLOAT_EQ(GlyphX(1), firstX + 14) << "align " << align;
    EXPECT_FLOAT_EQ(GlyphY(0), 50);
    EXPECT_EQ(GlyphFrame(0), 'H' - 32);
    EXPECT_EQ(GlyphFrame(1), 'i' - 32);
  }
}

TEST_F(TextDrawing, RotationTurnsThePenDirection) {
  core.SetRot(90);
  core.Text(100, 50, "AB", 0);
  EXPECT_NEAR(GlyphX(0), 100, 1e-3);
  EXPECT_NEAR(GlyphY(0), 64, 1e-3);
  EXPECT_NEAR(GlyphY(1), 78, 1e-3);
  EXPECT_EQ(ASys.Draw[0][18], 90) << "each glyph turns with the text";
}

TEST_F(TextDrawing, ControlCodesDrawTheSpaceFrameWithoutAdvancing) {
  core.Text(0, 0, "\x01" "A", 0);
  ASSERT_EQ(ASys.DrawTo, 2);
  EXPECT_EQ(GlyphFrame(0), 0);
  EXPECT_EQ(GlyphFrame(1), 'A' - 32);
  EXPECT_FLOAT_EQ(GlyphX(0), GlyphX(1));
}

TEST_F(TextDrawing, NumbersAreFormattedBeforeDrawing) {
  core.Text(0, 0, -42);
  EXPECT_EQ(ASys.DrawTo, 3);
  EXPECT_EQ(GlyphFrame(0), '-' - 32);
  ASys.DrawTo = 0;
  core.Text(0, 0, 1.5f);
  EXPECT_EQ(ASys.DrawTo, 8) << "\"1.500000\"";
}

TEST_F(TextDrawing, OneCharacterCentresOnXByDefaultAndReturnsItsAdvance) {
  EXPECT_EQ(core.Text(100, 50, 'H'), 14);
  // Centred: x - (15 - 0.5), then half a space advance in.
  EXPECT_FLOAT_EQ(GlyphX(0), 100 - 14.5f + 7);
  EXPECT_EQ(core.Text(100, 50, 'H', 0), 14);
  EXPECT_FLOAT_EQ(GlyphX(1), 107);
  EXPECT_EQ(core.Text(100, 50, '\x02', 1), 0);
  EXPECT_EQ(GlyphFrame(2), 0);
}

TEST_F(TextDrawing, TextWithoutAFontQueuesNothing) {
  core.SetFont(60);
  core.Text(0, 0, "silent");
  EXPECT_EQ(ASys.DrawTo, 0);
}

}  // namespace
