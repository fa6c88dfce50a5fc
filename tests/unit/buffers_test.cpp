// Pixel buffers painted on the processor: creation, fill, the two-pass line, blended points and
// stamped sprite frames, with pixels outside a buffer skipped; PNG saving; and the screen calls
// refusing cleanly without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "draw_fixtures.h"

namespace {

// All four channels zero: what an untouched buffer pixel reads as, and what a skipped transparent
// source pixel leaves behind.
constexpr Rgba kClear = {0, 0, 0, 0};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};

using PixelSet = std::set<std::pair<int, int>>;

// Calls go through core, but the buffers are read back from the global ASys tables (frame count,
// side length, pixels), so SetUp resets the engine to drop slots made by earlier tests.
class PixelBuffers : public ::testing::Test {
protected:
  void SetUp() override { ResetDrawingEngine(core); }
  // The pixels of a buffer that are no longer transparent.
  static PixelSet Painted(int slot) {
    PixelSet set;
    for (int y = 0; y < ASys.iSize[slot]; ++y)
      for (int x = 0; x < ASys.iSize[slot]; ++x)
        if (TexturePixel(slot, x, y).a != 0) set.insert({x, y});
    return set;
  }
  TOLVCore core;
};

TEST_F(PixelBuffers, CreateGivesATransparentOneFrameBuffer) {
  core.CreateBuffer(56, 1024);
  EXPECT_EQ(ASys.ImgFrames[56], 1);
  EXPECT_EQ(ASys.iSize[56], 1024);
  EXPECT_EQ(ASys.iFramesW[56], 1024);
  EXPECT_TRUE(Painted(56).empty());
  // At size 1 it is drawn 1024 canvas units wide.
  core.DrawImg(56, 400, 300);
  EXPECT_FLOAT_EQ(ASys.Draw[0][3] * ASys.ImgScale[56] * 2, 1024);
}

TEST_F(PixelBuffers, CreateRefusesBadSlotsAndSizes) {
  // Refusals are reported on standard output; capturing keeps the test log quiet, and the text is
  // thrown away.
  testing::internal::CaptureStdout();
  // Slots 101 and -1 are out of range; sizes 0, -5 and 5000 are refused for a valid slot 9.
  const std::pair<int, int> cases[] = {{101, 16}, {-1, 16}, {9, 0}, {9, -5}, {9, 5000}};
  for (const auto& [slot, size] : cases) {
    core.CreateBuffer(slot, size);
    // Slot -1 cannot index ImgFrames, so only non-negative slots are checked for staying at -1 (no
    // image).
    if (slot >= 0) {
      EXPECT_EQ(ASys.ImgFrames[slot], -1) << slot << " " << size;
    }
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(PixelBuffers, FillClampsEveryChannel) {
  core.CreateBuffer(9, 4);
  // 300 clamps to 255, -2 to 0 and 999 to 255; 128 passes unchanged.
  core.BufferFill(9, 300, -2, 128, 999);
  EXPECT_EQ(TexturePixel(9, 3, 3), (Rgba{255, 0, 128, 255}));
  core.BufferCLS(9);
  EXPECT_EQ(TexturePixel(9, 0, 0), kClear);
}

TEST_F(PixelBuffers, LinesSetPixelsAlongBothAxes) {
  struct Case {
    float x1, y1, x2, y2;
    PixelSet expected;
    const char* what;
  };
  PixelSet row0, column0, row2;
  // Ten pixels each, 0 to 9: a line from 0 to 10 leaves out its far end.
  for (int i = 0; i < 10; ++i) row0.insert({i, 0}), column0.insert({0, i});
  // The whole 16-pixel row, which is what remains of the huge segment after clipping.
  for (int i = 0; i < 16; ++i) row2.insert({i, 2});
  const Case cases[] = {
      {0, 0, 10, 0, row0, "horizontal stops short of the end"},
      {10, 0, 0, 0, row0, "reversed ends draw the same"},
      {0, 0, 0, 10, column0, "vertical"},
      {3, 3, 3, 3, {}, "a point-length segment sets nothing"},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "diagonal"},
      {5.5f, 0, 5.5f, 3, {{5, 0}, {5, 1}, {5, 2}}, "vertical between pixel columns"},
      {-1e9f, 2, 1e9f, 2, row2, "a huge segment is cut to the buffer"},
      {-5, -5, -1, -1, {}, "wholly outside"},
      {0, 0, NAN, 4, {}, "not a number"},
  };
  // Each case gets a fresh buffer, so no earlier line leaks into the comparison.
  for (const Case& c : cases) {
    core.CreateBuffer(10, 16);
    core.BufferLine(10, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Painted(10), c.expected) << c.what;
  }
}

TEST_F(PixelBuffers, LinesPaintColourAOverwritingWithoutBlending) {
  core.CreateBuffer(10, 8);
  core.BufferFill(10, 0, 255, 0, 255);
  // Alpha 0.5 becomes 127 (127.5 truncated). The line writes colour and alpha outright instead of
  // mixing with the green, and the row below stays green.
  core.SetCol(10, 20, 30, 0.5f);
  core.BufferLine(10, 0, 1, 4, 1);
  EXPECT_EQ(TexturePixel(10, 2, 1), (Rgba{10, 20, 30, 127}));
  EXPECT_EQ(TexturePixel(10, 2, 2), kGreen);
}

TEST_F(PixelBuffers, PlotMixesByAlphaAndLeavesThePixelOpaque) {
  struct Case {
    float alpha;
    Rgba expected;
  };
  // Worked mix at alpha 127 over opaque blue: red 200*127/255 = 99.6 gives 99, green 100*127/255 =
  // 49.8 gives 49, blue 255*128/255 gives 128. The fill's alpha of 0 still ends at 255.
  const Case cases[] = {
      {0, {0, 0, 255, 255}},
      {1, {200, 100, 0, 255}},
      {0.5f, {99, 49, 128, 255}},  // alpha 127: the mix truncates
  };
  for (const Case& c : cases) {
    core.CreateBuffer(11, 4);
    core.BufferFill(11, 0, 0, 255, 0);
    core.SetCol(200, 100, 0, c.alpha);
    // 1.9 and 2.1 land on pixel (1, 2): coordinates are cut down, not rounded.
    core.BufferPlot(11, 1.9f, 2.1f);
    EXPECT_EQ(TexturePixel(11, 1, 2), c.expected) << "alpha " << c.alpha;
  }
  // Outside the buffer nothing is clipped into range.
  core.CreateBuffer(11, 4);
  // -0.5 paints nothing even though truncating it toward zero would give column 0; 4 and 4.2 are
  // past the last index 3, and NaN is skipped.
  const std::pair<float, float> outside[] = {{-0.5f, 0}, {4, 0}, {0, 4.2f}, {NAN, 1}};
  for (const auto& [x, y] : outside) core.BufferPlot(11, x, y);
  EXPECT_TRUE(Painted(11).empty());
}

// Adds a two-frame sheet of 4x4 sprites in slot 20, loaded from a scratch folder, and an empty
// 8-pixel target buffer in slot 21.
class TileStamping : public PixelBuffers {
protected:
  void SetUp() override {
    PixelBuffers::SetUp();
    dir = MakeTempDir();
    // LoadImg looks under BaseDir, in the Data folder named by GameNum, which is where the sheet
    // is written below.
    snprintf(core.BaseDir, sizeof core.BaseDir, "%s", dir.c_str());
    core.GameNum = 576;
    // Frame 0 green, frame 1 blue with a magenta (transparent) top-left pixel.
    WritePng(dir + "/Data/576/tiles.png", 8, 4, [](unsigned x, unsigned y) {
      if (x == 4 && y == 0) return Rgba{255, 0, 255, 255};
      return x < 4 ? kGreen : kBlue;
    });
    testing::internal::CaptureStdout();
    // The width 4 splits the 8-pixel image into the two frames that the first assertion below
    // checks.
    core.LoadImg(20, "tiles", 4);
    testing::internal::GetCapturedStdout();
    core.CreateBuffer(21, 8);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(TileStamping, CopiesTheFramesOpaquePixels) {
  ASSERT_EQ(ASys.ImgFrames[20], 2);
  // Frame 1 stamped with its top-left at (2, 3) covers x 2..5 and y 3..6.
  core.BufferTile(21, 20, 2, 3, 1);
  EXPECT_EQ(TexturePixel(21, 2, 3), kClear) << "transparent source pixels are skipped";
  EXPECT_EQ(TexturePixel(21, 3, 3), kBlue);
  EXPECT_EQ(TexturePixel(21, 5, 6), kBlue);
  // 16 frame pixels less the magenta one make 15.
  EXPECT_EQ(Painted(21).size(), 15u);
}

TEST_F(TileStamping, ClipsAtTheBufferEdges) {
  // Frame 0 at (6, -2): only its first two columns fit (x 6..7) and only its last two rows land
  // inside (y 0..1).
  core.BufferTile(21, 20, 6, -2, 0);
  EXPECT_EQ(Painted(21), (PixelSet{{6, 0}, {7, 0}, {6, 1}, {7, 1}}));
}

TEST_F(TileStamping, RefusesMissingFramesAndSlots) {
  // A two-frame sheet has no frame 2, and -1 is no frame.
  for (int frame : {2, -1}) core.BufferTile(21, 20, 0, 0, frame);
  // Slot 30 holds no image, first as the source and then as the target.
  core.BufferTile(21, 30, 0, 0, 0);
  core.BufferTile(30, 20, 0, 0, 0);
  core.BufferTile(21, 20, NAN, 0, 0);
  EXPECT_TRUE(Painted(21).empty());
}

TEST_F(PixelBuffers, NeverCreatedSlotsIgnorePainting) {
  // Slot 12 was never created; each call must return without giving it pixels.
  core.BufferFill(12, 1, 2, 3, 4);
  core.BufferLine(12, 0, 0, 5, 5);
  core.BufferPlot(12, 0, 0);
  core.BufferTile(12, 12, 0, 0, 0);
  EXPECT_TRUE(ASys.Image[12].empty());
}

TEST_F(PixelBuffers, SavePngWritesTheSlotsPixels) {
  const std::string dir = MakeTempDir();
  core.CreateBuffer(13, 4);
  core.BufferFill(13, 1, 2, 3, 255);
  // Overwrites pixel (0, 0) with the current colour; the decode below expects opaque white there.
  core.BufferPlot(13, 0, 0);
  testing::internal::CaptureStdout();
  ASys.SavePNG((dir + "/out.png").c_str(), 13, 4, 4);
  // A folder that doesn't exist and a 40x40 request on a 4x4 slot must each log a failure and
  // write no file.
  ASys.SavePNG((dir + "/missing/out.png").c_str(), 13, 4, 4);
  ASys.SavePNG((dir + "/big.png").c_str(), 13, 40, 40);
  const std::string log = testing::internal::GetCapturedStdout();
  std::vector<unsigned char> pixels;
  unsigned w = 0, h = 0;
  ASSERT_EQ(lodepng::decode(pixels, w, h, dir + "/out.png"), 0u);
  EXPECT_EQ(w, 4u);
  EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
            (std::vector<unsigned char>{255, 255, 255, 255}));
  EXPECT_NE(log.find("Saving Image - 4x4  to "), std::string::npos);
  size_t failures = 0;
  // Steps past each match so every failure message is counted once.
  for (size_t at = log.find("didn't work"); at != std::string::npos; at = log.find("didn't work", at + 1))
    failures += 1;
  EXPECT_EQ(failures, 2u) << "a missing folder and a size beyond the slot's pixels";
  EXPECT_FALSE(std::filesystem::exists(dir + "/big.png"));
  std::filesystem::remove_all(dir);
}

TEST_F(PixelBuffers, ScreenCallsWithoutAWindowRefuseAndCarryOn) {
  testing::internal::CaptureStdout();
  // First an empty name, then a path in a missing folder; the log must hold a refusal.
  ASys.ScreenshotName[0] = 0;
  core.TakeScreenshot();
  snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s", "/nonexistent/shot.png");
  core.TakeScreenshot();
  // With no window there is no earlier frame, so copying and drawing it log a missing buffer.
  core.CopyBuffer();
  core.DrawBuffer();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Screenshot refused"), std::string::npos);
  EXPECT_NE(log.find("Previous Buffer Missing"), std::string::npos);
  // Slot 102 must still read -1 frames after the failed copy and draw.
  EXPECT_EQ(ASys.ImgFrames[102], -1);
}

}  // namespace
