// The stepped asset loader and the loading screen without a window: which asset each step loads
// and when loading ends, where every picture lands (from a small data folder written by the test),
// the tile backdrop stamped while loading, and the engine logo's assembly on the loading screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MyGame.h"
#include "draw_fixtures.h"

namespace {

constexpr int kSteps = 78;

struct Loading : testing::Test {
  MyGame& game = ThisGame;
  std::string folder = MakeTempDir();

  void SetUp() override {
    ResetDrawingEngine(game);
    game.GameNum = MyGame::kGameNumber;
    snprintf(game.BaseDir, sizeof game.BaseDir, "%s", folder.c_str());
    game.LoadTo = 1;
    game.NoticeLines.clear();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs one loader step and returns the "Load ..." lines it logged.
  std::vector<std::string> Step() {
    testing::internal::CaptureStdout();
    ASys.DrawTo = 0;
    game.Loader();
    std::istringstream log(testing::internal::GetCapturedStdout());
    std::vector<std::string> loads;
    for (std::string line; std::getline(log, line);) {
      const size_t mark = line.find("> ");
      if (mark != std::string::npos && line.compare(mark + 2, 5, "Load ") == 0)
        loads.push_back(line.substr(mark + 2));
    }
    return loads;
  }

  std::string DataFile(const std::string& name) { return folder + "/Data/576/" + name + ".png"; }
};

TEST_F(Loading, EachStepLoadsItsAssetInOrderAndTheEmptyStep78EndsLoading) {
  // Steps not listed load nothing (the buffer and the backdrop are made, not loaded).
  std::map<int, std::string> expected = {
      {1, "Load Font  : entplain "},    {2, "Load Image : TOLVLogo "},  {3, "Load SFX   : 95"},
      {43, "Load Image : icons "},      {44, "Load Image : particles "}, {45, "Load SFX   : 1"},
      {46, "Load Image : options "},    {47, "Load SFX   : 99"},        {48, "Load SFX   : 98"},
      {49, "Load Image : menu_back "},  {50, "Load Image : menu_front "},
      {51, "Load Image : logo "},       {60, "Load Image : gfx "},
      {70, "Load Image : menugrid "},   {71, "Load SFX   : 1"},
  };
  for (int n = 1; n <= 9; ++n) expected[60 + n] = "Load Image : gfx" + std::to_string(n) + "-32 ";
  for (int n = 2; n <= 7; ++n) expected[70 + n] = "Load SFX   : " + std::to_string(n);

  for (int step = 1; step <= kSteps; ++step) {
    ASSERT_EQ(game.LoadTo, step) << "loading ended early";
    const std::vector<std::string> loads = Step();
    const auto it = expected.find(step);
    if (it == expected.end()) {
      EXPECT_TRUE(loads.empty()) << "step " << step << " loaded " << loads.front();
    } else {
      ASSERT_EQ(loads.size(), 1u) << "step " << step;
      EXPECT_EQ(loads[0], it->second) << "step " << step;
    }
  }
  EXPECT_EQ(game.LoadTo, 0) << "loading did not end after step 78";
}

TEST_F(Loading, EveryPictureLandsInItsSlotCutToItsFrameSizeAndAMissingOneStaysEmpty) {
  const Rgba plain{200, 40, 40, 255};
  // Two frames for a 32- or 64-unit sheet, one for a whole picture.
  const struct { int slot; std::string name; unsigned frame, w, h; int frames; } pictures[] = {
      {1, "gfx", 32, 64, 32, 2},          {51, "entplain", 32, 64, 32, 2},
      {52, "options", 32, 64, 32, 2},     {53, "menu_back", 512, 512, 512, 1},
      {54, "logo", 1024, 1024, 1024, 1},  {55, "particles", 32, 64, 32, 2},
      {57, "menu_front", 512, 512, 512, 1}, {60, "TOLVLogo", 32, 64, 32, 2},
      {61, "menugrid", 64, 128, 64, 2},   {50, "icons", 64, 192, 192, 9},
  };
  for (const auto& p : pictures) WriteSolidPng(DataFile(p.name), p.w, p.h, plain);
  // Every tile sheet but the fifth.
  for (int n = 1; n <= 9; ++n)
    if (n != 5) WriteSolidPng(DataFile("gfx" + std::to_string(n) + "-32"), 64, 32, plain);

  int steps = 0;
  while (game.LoadTo != 0 && steps < 2 * kSteps) {
    Step();
    ++steps;
  }
  EXPECT_EQ(steps, kSteps) << "a missing picture changed the length of loading";
  for (const auto& p : pictures) {
    EXPECT_EQ(ASys.ImgPixels[p.slot], int(p.frame)) << p.name;
    EXPECT_EQ(ASys.ImgFrames[p.slot], p.frames) << p.name;
  }
  for (int n = 1; n <= 9; ++n) {
    const int slot = MyGame::kImgTileSheetBase + n;
    EXPECT_EQ(ASys.ImgFrames[slot], n == 5 ? -1 : 2) << "tile sheet " << n;
  }
  EXPECT_EQ(ASys.iSize[MyGame::kImgPlatformBackdrop], 1024);
  EXPECT_EQ(ASys.ImgFrames[MyGame::kImgPlatformBackdrop], 1);
  // The gap on screen is explained: the missing files are counted in a notice.
  ASSERT_FALSE(game.NoticeLines.empty());
  EXPECT_NE(game.NoticeLines.back().find("files could not be used: the log says why"), std::string::npos)
      << game.NoticeLines.back();
}

// The backdrop tile is frame 8 of the icon sheet; its clear pixels leave the buffer clear.
TEST_F(Loading, TheBackdropBufferIsCoveredWithTheIconSheetsTileFrame) {
  const Rgba tile{10, 200, 30, 255}, other{255, 0, 0, 255}, clear{0, 0, 0, 0};
  WritePng(DataFile("icons"), 192, 192, [&](unsigned x, unsigned y) {
    if (x < 128 || y < 128) return other;
    return x == 128 && y == 128 ? clear : tile;
  });
  while (game.LoadTo != 0) Step();

  const int slot = MyGame::kImgPlatformBackdrop;
  for (int i : {0, 1, 7, 15}) {
    for (int j : {0, 8, 15}) {
      EXPECT_EQ(TexturePixel(slot, 64 * i + 1, 64 * j + 1), tile) << "tile " << i << ", " << j;
      EXPECT_EQ(TexturePixel(slot, 64 * i + 63, 64 * j + 63), tile) << "tile " << i << ", " << j;
      EXPECT_EQ(TexturePixel(slot, 64 * i, 64 * j), clear) << "tile " << i << ", " << j;
    }
  }
}

// ===== The loading screen =====

struct LogoTile {
  double x, y, size;
  int frame;
};

// The engine-logo tiles the loading screen queued for step `loadTo`.
std::vector<LogoTile> DrawnLogoTiles(MyGame& game, int loadTo) {
  ASys.DrawTo = 0;
  game.LoadTo = loadTo;
  game.LoadingScreen();
  std::vector<LogoTile> tiles;
  for (int i = 0; i < ASys.DrawTo; ++i) {
    const double* rec = ASys.Draw[i];
    if (rec[0] != TOLVSys::kKindImage || rec[28] != MyGame::kImgEngineLogo) continue;
    // Positions are kept relative to the canvas centre; sizes as the canvas fraction they cover.
    tiles.push_back({rec[1] + 400, rec[2] + 300, rec[3] * ViewScale, int(rec[29])});
  }
  return tiles;
}

TEST_F(Loading, TheEngineLogoIsAbsentThenAssemblesDiagonallyThenStandsComplete) {
  game.CreateBuffer(MyGame::kImgEngineLogo, 32);
  game.ScreenW = 800;
  game.ScreenH = 600;
  for (int loadTo = 1; loadTo <= 5; ++loadTo)
    EXPECT_TRUE(DrawnLogoTiles(game, loadTo).empty()) << "logo shown at step " << loadTo;

  // Early in the wave only the top-left corner shows.
  const std::vector<LogoTile> early = DrawnLogoTiles(game, 8);
  EXPECT_FALSE(early.empty());
  for (const LogoTile& t : early)
    EXPECT_LE(t.frame / 25 + t.frame % 25, 18) << "frame " << t.frame << " appeared before its turn";

  for (int loadTo : {31, 60}) {
    const std::vector<LogoTile> tiles = DrawnLogoTiles(game, loadTo);
    ASSERT_EQ(tiles.size(), 625u) << "step " << loadTo;
    for (const LogoTile& t : tiles) {
      const int r = t.frame / 25, c = t.frame % 25;
      EXPECT_NEAR(t.x, 200 + 16 * c, 1) << "frame " << t.frame;
      EXPECT_NEAR(t.y, 100 + 16 * r, 1) << "frame " << t.frame;
      EXPECT_NEAR(t.size, 0.5, 1e-4) << "frame " << t.frame;
    }
  }
}

}  // namespace
