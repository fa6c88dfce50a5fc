// What the player sees: records drawn into a real window and read back from the framebuffer.
// Needs a display (the test command runs under xvfb-run); without one every case is skipped.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "draw_fixtures.h"
#include "manual_clock.h"

namespace {

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kYellow = {255, 255, 0, 255};
constexpr Rgba kMagenta = {255, 0, 255, 255};
constexpr Rgba kGrey = {100, 100, 100, 255};
constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr int kScreenshotKey = 66;

class RenderWindow : public ::testing::Test {
protected:
  static bool HasDisplay() { return getenv("DISPLAY") && *getenv("DISPLAY"); }

  static void SetUpTestSuite() {
    if (!HasDisplay()) return;
    setenv("ALSOFT_DRIVERS", "null", 1);
    core = new TOLVCore;
    testing::internal::CaptureStdout();
    started = core->Begin(576, "Render test");
    testing::internal::GetCapturedStdout();
    dir = MakeTempDir();
    snprintf(core->BaseDir, sizeof core->BaseDir, "%s", dir.c_str());
  }

  static void TearDownTestSuite() {
    if (!core) return;
    testing::internal::CaptureStdout();
    if (started) core->Terminate();
    testing::internal::GetCapturedStdout();
    std::filesystem::remove_all(dir);
    delete core;
    core = nullptr;
  }

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests run under xvfb-run";
    ASSERT_EQ(started, 1) << "no window could be opened";
    core->DebugMode = 0;
    core->Overscan = 0;
    ASys.RespecifyTextures = 0;
    ASys.Button[kScreenshotKey] = 0;
    core->Smooth(0);
    core->CLS(0, 0, 0);
    Window(800, 600);
  }

  // Replaces the window when its size differs and lets the canvas settle on the new shape.
  static void Window(int w, int h) {
    if (ASys.FramebufferW != w || ASys.FramebufferH != h) {
      testing::internal::CaptureStdout();
      core->SetWindow(w, h);
      testing::internal::GetCapturedStdout();
    }
    Frame([] {});
    Frame([] {});
  }

  // One update's worth of drawing, handed over and rendered.
  static void Frame(const std::function<void()>& draw) {
    core->ResetDraw();
    draw();
    core->BufferGame();
    core->RenderGame(screenW, screenH);
  }

  // Saves the frame on screen as a screenshot, reads the file back and returns pixel (x, y).
  static Rgba Screen(int x, int y) {
    if (!captured) {
      const std::string path = dir + "/read.png";
      snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s", path.c_str());
      testing::internal::CaptureStdout();
      core->TakeScreenshot();
      testing::internal::GetCapturedStdout();
      unsigned w = 0, h = 0;
      shot.clear();
      EXPECT_EQ(lodepng::decode(shot, w, h, path), 0u);
      EXPECT_EQ(int(w), ASys.FramebufferW);
      shot.resize(size_t(ASys.FramebufferW) * ASys.FramebufferH * 4);
      captured = true;
    }
    const unsigned char* p = &shot[(size_t(y) * ASys.FramebufferW + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static void Fresh() { captured = false; }

  static std::vector<unsigned char> WholeScreen() {
    Fresh();
    Screen(0, 0);
    Fresh();
    return shot;
  }

  static void LoadPicture(int slot, const char* name, unsigned w, unsigned h, int fs,
                          const std::function<Rgba(unsigned, unsigned)>& paint) {
    WritePng(dir + "/Data/576/" + name + ".png", w, h, paint);
    testing::internal::CaptureStdout();
    core->LoadImg(slot, name, fs);
    testing::internal::GetCapturedStdout();
  }

  static TOLVCore* core;
  static int started;
  static std::string dir;
  static float screenW, screenH;
  static bool captured;
  static std::vector<unsigned char> shot;
};

TOLVCore* RenderWindow::core = nullptr;
int RenderWindow::started = 0;
std::string RenderWindow::dir;
float RenderWindow::screenW = 0, RenderWindow::screenH = 0;
bool RenderWindow::captured = false;
std::vector<unsigned char> RenderWindow::shot;

TEST_F(RenderWindow, AnEmptyListClearsToTheClearColour) {
  Frame([] { core->CLS(0, 128, 255); });
  Fresh();
  EXPECT_EQ(Screen(10, 10), (Rgba{0, 128, 255, 255}));
  EXPECT_EQ(Screen(790, 590), (Rgba{0, 128, 255, 255}));
}

TEST_F(RenderWindow, ACentredRectangleLandsAtTheCentre) {
  EXPECT_EQ(screenW, 800);
  EXPECT_EQ(screenH, 600);
  Frame([] {
    core->SetCol(255, 0, 0);
    core->Rect(screenW / 2, screenH / 2, 100, 60);
  });
  Fresh();
  EXPECT_EQ(Screen(400, 300), kRed);
  EXPECT_EQ(Screen(400 - 48, 300 + 28), kRed);
  EXPECT_EQ(Screen(400 - 53, 300), kBlack);
  EXPECT_EQ(Screen(400, 300 - 33), kBlack);
}

TEST_F(RenderWindow, AGradientIsRedAtTheTopAndBlueAtTheBottom) {
  Frame([] {
    core->SetGradient(255, 0, 0, 1, 0, 0, 255, 1);
    core->Rect(400, 300, 200, 200);
  });
  Fresh();
  const Rgba top = Screen(400, 205), bottom = Screen(400, 395);
  EXPECT_GT(top.r, 240);
  EXPECT_LT(top.b, 15);
  EXPECT_GT(bottom.b, 240);
  EXPECT_LT(bottom.r, 15);
}

TEST_F(RenderWindow, ImageFramesAreUprightWithKeyedPixelsTransparent) {
  // Green over blue, with a magenta key block in the middle.
  LoadPicture(30, "upright", 32, 32, 32, [](unsigned x, unsigned y) {
    if (x >= 12 && x < 20 && y >= 12 && y < 20) return kMagenta;
    return y < 16 ? kGreen : kBlue;
  });
  // A two-frame sheet: red, then yellow.
  LoadPicture(31, "pair", 64, 32, 32, [](unsigned x, unsigned) { return x < 32 ? kRed : kYellow; });
  Frame([] {
    core->CLS(100, 100, 100);
    core->SetSize(4);
    core->DrawImg(30, 400, 300);
    core->SetSize(2);
    core->DrawImg(31, 150, 300, 1);
  });
  Fresh();
  EXPECT_EQ(Screen(400, 260), kGreen);
  EXPECT_EQ(Screen(400, 340), kBlue);
  EXPECT_EQ(Screen(400, 300), kGrey) << "keyed pixels let the background through";
  // The frame is 64 units wide inside an 80-unit cell whose border is transparent.
  EXPECT_EQ(Screen(150, 300), kYellow);
  EXPECT_EQ(Screen(150 + 29, 300), kYellow);
  EXPECT_EQ(Screen(150 + 36, 300), kGrey);
  EXPECT_EQ(Screen(150, 300 + 36), kGrey);
}

TEST_F(RenderWindow, AdditiveBlendingBrightens) {
  Frame([] {
    core->SetCol(100, 0, 0);
    core->Rect(300, 300, 100);
    core->Rect(350, 300, 100);
    core->SetBlend(2);
    core->Rect(350, 200, 100);
    core->Rect(350, 200, 100);
  });
  Fresh();
  EXPECT_NEAR(Screen(330, 300).r, 100, 2) << "normal blending covers";
  EXPECT_NEAR(Screen(330, 200).r, 200, 2) << "additive blending adds";
}

TEST_F(RenderWindow, OverscanShrinksThePicture) {
  const auto fullCanvas = [] {
    core->SetCol(255, 255, 255);
    core->Rect(400, 300, 800, 600);
  };
  Frame(fullCanvas);
  Fresh();
  EXPECT_EQ(Screen(2, 2), (Rgba{255, 255, 255, 255}));
  core->Overscan = 0.4f;
  Frame(fullCanvas);
  Fresh();
  // 0.2 of the screen is left on each side: 80 pixels across, 60 down.
  EXPECT_EQ(Screen(60, 300), kBlack);
  EXPECT_EQ(Screen(100, 300), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(Screen(400, 40), kBlack);
  EXPECT_EQ(Screen(400, 300), (Rgba{255, 255, 255, 255}));
}

TEST_F(RenderWindow, APortraitWindowSwitchesToThe512UnitCanvas) {
  Window(600, 800);
  EXPECT_EQ(ASys.ViewWidth, 512);
  EXPECT_FLOAT_EQ(ASys.ImageScale, 1.5625f);
  EXPECT_EQ(screenW, 512);
  EXPECT_NEAR(screenH, 512.0f * 800 / 600, 0.01);
  Frame([] {
    core->SetCol(255, 0, 0);
    core->Rect(screenW / 2, screenH / 2, 20);
  });
  Fresh();
  EXPECT_EQ(Screen(300, 400), kRed);
  EXPECT_EQ(Screen(300 + 20, 400), kBlack) << "20 units are 23 pixels at 600 / 512";
}

TEST_F(RenderWindow, AVeryWideWindowLosesAMarginOnTheLeft) {
  Window(1000, 400);
  EXPECT_EQ(iBump, 2);
  EXPECT_EQ(screenW, 768);
  EXPECT_EQ(rw2, 368);
  EXPECT_EQ(core->CanvasW, 768);
}

TEST_F(RenderWindow, HoldingF10SavesAPngOfTheFramebuffersSize) {
  const std::string path = dir + "/f10.png";
  snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s", path.c_str());
  ASys.Button[kScreenshotKey] = 1;
  testing::internal::CaptureStdout();
  Frame([] {
    core->SetCol(0, 255, 0);
    core->Rect(400, 300, 50);
  });
  const std::string log = testing::internal::GetCapturedStdout();
  ASys.Button[kScreenshotKey] = 0;
  std::vector<unsigned char> pixels;
  unsigned w = 0, h = 0;
  ASSERT_EQ(lodepng::decode(pixels, w, h, path), 0u) << log;
  EXPECT_EQ(int(w), ASys.FramebufferW);
  EXPECT_EQ(int(h), ASys.FramebufferH);
  const unsigned char* centre = &pixels[(size_t(300) * w + 400) * 4];
  EXPECT_EQ((Rgba{centre[0], centre[1], centre[2], centre[3]}), kGreen);
  EXPECT_TRUE(ASys.Image[100].empty() && ASys.Image[101].empty())
      << "the frame's copies outlived the file";
}

TEST_F(RenderWindow, TheScreenCopyRedrawsTheLastScreen) {
  Frame([] {
    core->SetCol(255, 0, 0);
    core->Rect(400, 300, 40);
    core->Rect(100, 100, 20);
  });
  core->CopyBuffer();
  EXPECT_EQ(ASys.iSize[102], 1024);
  Frame([] { core->DrawBuffer(); });
  Fresh();
  EXPECT_EQ(Screen(400, 300), kRed);
  EXPECT_EQ(Screen(100, 100), kRed) << "the copy lines up with the canvas";
  EXPECT_EQ(Screen(130, 100), kBlack);
}

TEST_F(RenderWindow, SlotTexturesFollowChangesAndSurviveANewWindow) {
  core->CreateBuffer(40, 64);
  core->BufferFill(40, 0, 255, 0, 255);
  const auto draw = [] { core->DrawImg(40, 400, 300); };
  Frame(draw);
  Fresh();
  EXPECT_EQ(Screen(400, 300), kGreen);
  core->BufferFill(40, 0, 0, 255, 255);
  Frame(draw);
  Fresh();
  EXPECT_EQ(Screen(400, 300), kBlue) << "a changed slot is uploaded again";
  testing::internal::CaptureStdout();
  core->SetWindow(800, 600);
  testing::internal::GetCapturedStdout();
  Frame(draw);
  Frame(draw);
  Fresh();
  EXPECT_EQ(Screen(400, 300), kBlue) << "a new window's context gets its own textures";
}

// A sheet's texture holds only the rows its cells use (here 64 of 128), which must not move a
// single pixel: sizes where pixel centres fall on texel edges (1.25, 0.375) are the test.
TEST_F(RenderWindow, PerSlotTexturesShowWhatReSpecifyingShows) {
  LoadPicture(32, "mixed", 64, 32, 32, [](unsigned x, unsigned y) {
    return Rgba{(unsigned char)(x * 4), (unsigned char)(y * 8), 90, 255};
  });
  for (const int smooth : {1, 0}) {
    const auto frame = [smooth] {
      core->Smooth(smooth);
      core->CLS(20, 30, 40);
      const float sizes[6] = {1, 1.25f, 0.375f, 2.5f, 8.0f / 3, 3.5f};
      for (int i = 0; i < 6; ++i) {
        core->SetRot(i % 3 == 0 ? 0 : i * 15.0f);
        core->SetSize(sizes[i]);
        core->DrawImg(32, 100 + i * 110, 200, i % 2);
        core->SetCol(255, i * 40, 0, 0.5f);
        core->Oval(100 + i * 110, 450, 40, 30);
        core->ResetDraw();
      }
      core->SetBlend(3);
      core->QuadImg(32, 300, 500, 500, 500, 500, 580, 300, 580, 1);
    };
    Frame(frame);
    const std::vector<unsigned char> perSlot = WholeScreen();
    ASys.RespecifyTextures = 1;
    Frame(frame);
    const std::vector<unsigned char> respecified = WholeScreen();
    ASys.RespecifyTextures = 0;
    EXPECT_TRUE(perSlot == respecified) << "smoothing " << smooth;
  }
  core->Smooth(0);
}

// Texture names the driver holds now; it hands them out as small integers from 1.
static int LiveTextureNames() {
  int live = 0;
  for (GLuint name = 1; name < 4096; ++name) live += glIsTexture(name) == GL_TRUE;
  return live;
}

TEST_F(RenderWindow, ATextureLeftIdleIsGivenBackAndUploadedAgainWhenDrawn) {
  core->CreateBuffer(41, 64);
  core->BufferFill(41, 0, 0, 255, 255);
  const auto draw = [] { core->DrawImg(41, 400, 300); };
  ManualClock pace;
  Frame(draw);
  const int whileDrawn = LiveTextureNames();
  core->BufferFill(41, 255, 255, 0, 255);
  // Painted after its upload, the slot holds its own copy again: the texture is no longer the
  // only one. Six seconds of frames without the slot: its texture is released on the way.
  for (int ms = 0; ms < 6000; ms += 500) {
    pace.Advance(500);
    Frame([] {});
  }
  const int afterIdle = LiveTextureNames();
  EXPECT_LT(afterIdle, whileDrawn) << "the idle slot's texture was kept";
  Frame(draw);
  EXPECT_EQ(LiveTextureNames(), afterIdle + 1) << "the slot's texture was not made again";
  Fresh();
  EXPECT_EQ(Screen(400, 300), kYellow);
}

// A picture the screen has left behind, or one never drawn, waits packed (no texture, no copy of
// its own); drawn again it shows texel for texel, and taken back (as painting does) it has every
// texel it had. The art mixes long runs with single texels (and a sheet's edge fill, a band's
// rows), as the game's art does; noise, which packing would only make bigger, keeps its copy.
TEST_F(RenderWindow, APictureLeftIdleWaitsPackedAndComesBackTexelForTexel) {
  const auto art = [](unsigned x, unsigned y) {
    if (y < 20) return kBlue;
    if ((x * 7 + y * 13) % 23 == 0) return Rgba{uint8_t(x * 4), uint8_t(y * 2), 99, 255};
    return x < 50 ? kRed : Rgba{0, 0, 0, 0};
  };
  const auto noise = [](unsigned x, unsigned y) {
    return Rgba{uint8_t(x * 37 + y * 11), uint8_t(x * y), uint8_t(x + 3 * y), 255};
  };
  struct Case {
    const char* what;
    const char* file;
    int slot;
    unsigned w, h;
    int frameSize;
    bool drawnFirst, noisy;
  };
  const Case cases[] = {
      {"a picture drawn, then left behind", "left_picture", 34, 64, 64, 64, true, false},
      {"a sheet drawn, then left behind", "left_sheet", 35, 128, 64, 32, true, false},
      {"a picture never drawn", "undrawn_picture", 36, 64, 64, 64, false, false},
      {"a band drawn, then left behind", "left_band", 39, 64, 32, 64, true, false},
      {"noise drawn, then left behind", "left_noise", 37, 64, 64, 64, true, true},
      {"noise never drawn", "undrawn_noise", 38, 64, 64, 64, false, true},
  };
  ManualClock pace;
  for (const Case& c : cases) {
    // A band keeps clear rows at its edges, or its draws would make it whole.
    const bool band = c.h < unsigned(c.frameSize);
    LoadPicture(c.slot, c.file, c.w, c.h, c.frameSize, [&](unsigned x, unsigned y) {
      if (band && (y < 4 || y + 4 >= c.h)) return Rgba{0, 0, 0, 0};
      return c.noisy ? noise(x, y) : art(x, y);
    });
    ASSERT_EQ(ASys.BandRows[c.slot] > 0, band) << c.what;
    const std::vector<unsigned char> loaded = ASys.Image[c.slot];
    static int slot = 0;
    slot = c.slot;
    const auto draw = [] {
      core->SetSize(3);
      for (int f = 0; f < ASys.ImgFrames[slot]; ++f) core->DrawImg(slot, 120 + 200 * f, 300, f);
    };
    // Drawn from the loaded pixels themselves, re-specified, as the reference.
    ASys.RespecifyTextures = 1;
    Frame(draw);
    const std::vector<unsigned char> reference = WholeScreen();
    ASys.RespecifyTextures = 0;
    if (c.drawnFirst) Frame(draw);
    const int texturesBefore = LiveTextureNames();
    for (int ms = 0; ms < 6000; ms += 500) {
      pace.Advance(500);
      Frame([] {});
    }
    if (c.noisy) {
      EXPECT_EQ(ASys.Image[c.slot], loaded) << c.what;
      EXPECT_TRUE(ASys.PackedPixels[c.slot].empty()) << c.what;
    } else {
      EXPECT_TRUE(ASys.Image[c.slot].empty()) << c.what;
      EXPECT_FALSE(ASys.PackedPixels[c.slot].empty()) << c.what;
      EXPECT_LT(ASys.PackedPixels[c.slot].size() * 4, loaded.size() / 2) << c.what;
    }
    EXPECT_EQ(LiveTextureNames(), texturesBefore - (c.drawnFirst ? 1 : 0)) << c.what;
    EXPECT_EQ(ASys.ImageReady(c.slot), 1) << c.what;

    Frame(draw);
    EXPECT_EQ(WholeScreen(), reference) << c.what << ": the unpacked picture draws differently";
    // Left again, then taken back from the packing: every texel as loaded.
    for (int ms = 0; ms < 6000; ms += 500) {
      pace.Advance(500);
      Frame([] {});
    }
    ASys.PixelsBack(c.slot);
    EXPECT_TRUE(ASys.PackedPixels[c.slot].empty()) << c.what;
    EXPECT_EQ(ASys.Image[c.slot], loaded) << c.what << ": a texel changed on the way";
  }
}

// A picture stored as the middle band of its frame draws every pixel the whole square draws: at
// sizes where pixel centres fall on texel edges, at both filters, over a colour and after other
// records, turned (then it is made whole) and after being painted (made whole, the paint added).
TEST_F(RenderWindow, ABandDrawsEveryPixelItsWholeSquareDraws) {
  constexpr unsigned kSide = 128, kRows = 64, kTop = (kSide - kRows) / 2;
  const auto art = [](unsigned x, unsigned y) {
    if (y < 48 || y >= 80) return Rgba{0, 0, 0, 0};
    if ((x / 3 + y) % 4 == 0) return Rgba{uint8_t(x * 2), uint8_t(255 - y), 60, 255};
    return (x + y / 2) % 5 == 0 ? Rgba{250, 250, 40, 128} : Rgba{0, 0, 0, 0};
  };
  LoadPicture(44, "whole", kSide, kSide, kSide, art);
  LoadPicture(45, "band", kSide, kRows, kSide, [&](unsigned x, unsigned y) { return art(x, y + kTop); });
  ASSERT_EQ(ASys.BandRows[45], int(kRows));
  ASSERT_EQ(ASys.PixelBytes(45), size_t(kSide) * kRows * 4);
  struct Case {
    float size, x, y, rotation;
    int smooth;
  };
  const Case cases[] = {
      {1, 400, 300, 0, 0},          {1.25f, 400.5f, 300.25f, 0, 0}, {0.375f, 410, 290, 0, 0},
      {0.65625f, 400, 150, 0, 0},   {2.3f, 333.3f, 311.7f, 0, 0},   {4, 400, 300, 0, 0},
      {1.25f, 400.5f, 300.25f, 0, 1}, {0.65625f, 401, 151, 0, 1},   {3.1f, 390, 300, 0, 1},
  };
  static Case now;
  static int slot = 0;
  const auto draw = [] {
    core->CLS(30, 60, 90);
    core->SetCol(200, 100, 0);
    core->Rect(100, 500, 40);
    core->ResetDraw();
    core->Smooth(now.smooth);
    core->SetSize(now.size);
    core->SetRot(now.rotation);
    core->DrawImg(slot, now.x, now.y);
  };
  const auto shot = [&](int s) {
    slot = s;
    Frame(draw);
    return WholeScreen();
  };
  for (const Case& c : cases) {
    now = c;
    EXPECT_EQ(shot(45), shot(44)) << "size " << c.size << " smooth " << c.smooth;
    EXPECT_EQ(ASys.BandRows[45], int(kRows)) << "size " << c.size << ": an upright draw keeps the band";
  }
  now = {1.5f, 400, 300, 30, 0};
  EXPECT_EQ(shot(45), shot(44)) << "turned";
  EXPECT_EQ(ASys.BandRows[45], 0) << "a turned draw makes the band whole";

  LoadPicture(45, "band", kSide, kRows, kSide, [&](unsigned x, unsigned y) { return art(x, y + kTop); });
  core->SetCol(0, 255, 0);
  core->BufferPlot(45, 5, 5);
  core->BufferPlot(44, 5, 5);
  EXPECT_EQ(ASys.BandRows[45], 0);
  now = {1, 400, 300, 0, 0};
  EXPECT_EQ(shot(45), shot(44)) << "painted";
  core->Smooth(0);
}

// Opaque pictures and shapes are drawn without blending; whatever is see-through by its colour
// or blends additively must still blend.
TEST_F(RenderWindow, OnlyWhatIsFullyOpaqueSkipsBlending) {
  LoadPicture(33, "solid", 32, 32, 32, [](unsigned, unsigned) { return kRed; });
  ASSERT_TRUE(ASys.ImageOpaque(33));
  Frame([] {
    core->CLS(0, 0, 255);
    core->SetSize(2);
    core->DrawImg(33, 100, 300);
    core->SetAlpha(0.5f);
    core->DrawImg(33, 300, 300);
    core->ResetDraw();
    core->SetCol(0, 255, 0);
    core->Rect(500, 300, 64);
    core->SetBlend(2);
    core->SetCol(255, 255, 255);
    core->SetSize(2);
    core->DrawImg(33, 500, 300);
    core->SetBlend(1);
    core->SetCol(255, 255, 255, 0.5f);
    core->Rect(700, 300, 64);
  });
  Fresh();
  const struct { int x; Rgba want; const char* what; } cases[] = {
      {100, kRed, "an opaque picture covers"},
      {300, {128, 0, 128, 255}, "a half-transparent draw of it blends"},
      {500, kYellow, "additive blending of it adds"},
      {700, {128, 128, 255, 255}, "a half-transparent shape blends"},
  };
  for (const auto& c : cases) {
    const Rgba got = Screen(c.x, 300);
    EXPECT_NEAR(got.r, c.want.r, 2) << c.what;
    EXPECT_NEAR(got.g, c.want.g, 2) << c.what;
    EXPECT_NEAR(got.b, c.want.b, 2) << c.what;
  }
}

}  // namespace

// A render that would present the frame already on screen leaves that frame there; whatever
// can change a pixel makes it draw.
TEST_F(RenderWindow, OnlyARenderThatChangesSomethingDraws) {
  static float x = 200;
  core->CreateBuffer(42, 64);
  core->BufferFill(42, 0, 255, 0, 255);
  snprintf(ASys.ScreenshotName, sizeof ASys.ScreenshotName, "%s/kept.png", dir.c_str());
  const auto scene = [] {
    core->SetCol(255, 0, 0);
    core->Rect(x, 200, 50);
    core->DrawImg(42, 500, 300);
  };
  struct Case {
    const char* what;
    std::function<void()> change, undo;
    bool drawn;
  };
  const Case cases[] = {
      {"the same list again", [] {}, [] {}, false},
      {"a record moved", [] { x += 1; }, [] {}, true},
      {"a picture's pixels changed", [] { core->BufferFill(42, 0, 0, 255, 255); }, [] {}, true},
      {"the screenshot key held", [] { ASys.Button[kScreenshotKey] = 1; },
       [] { ASys.Button[kScreenshotKey] = 0; }, true},
      {"the overscan changed", [] { core->Overscan = 0.1f; }, [] { core->Overscan = 0; }, true},
      {"smoothing turned on", [] { core->Smooth(1); }, [] { core->Smooth(0); }, true},
      {"the clear colour fading", [] { core->FadeCLS(200, 0, 0, 8); }, [] { core->CLS(0, 0, 0); }, true},
      {"the window replaced", [] {
         testing::internal::CaptureStdout();
         core->SetWindow(800, 600);
         testing::internal::GetCapturedStdout();
       }, [] {}, true},
  };
  for (const Case& c : cases) {
    Frame(scene);
    Frame(scene);
    c.change();
    const long drawn = ASys.FramesDrawn, kept = ASys.FramesKept;
    testing::internal::CaptureStdout();
    Frame(scene);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ASys.FramesDrawn - drawn, c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(ASys.FramesKept - kept, c.drawn ? 0 : 1) << c.what;
    c.undo();
  }
}

// A drawn picture's own copy is given back once its texture holds it; painting into the slot
// takes the pixels back from the texture first, and a new window keeps the picture.
TEST_F(RenderWindow, ADrawnPictureLivesInItsTextureAndComesBackWhenPainted) {
  core->CreateBuffer(43, 64);
  core->BufferFill(43, 255, 0, 255, 255);
  const auto draw = [] {
    core->SetSize(2);
    core->DrawImg(43, 400, 300);
  };
  Frame(draw);
  EXPECT_TRUE(ASys.Image[43].empty()) << "the copy was kept after the upload";
  EXPECT_EQ(ASys.ImageReady(43), 1);
  core->SetCol(0, 255, 0);
  core->BufferPlot(43, 0, 0);  // the top-left pixel turns green
  ASSERT_EQ(ASys.Image[43].size(), 64u * 64 * 4);
  EXPECT_EQ(TexturePixel(43, 1, 1), kMagenta) << "the pixels did not come back from the texture";
  EXPECT_EQ(TexturePixel(43, 0, 0), kGreen);
  Frame(draw);
  EXPECT_TRUE(ASys.Image[43].empty());
  testing::internal::CaptureStdout();
  core->SetWindow(800, 600);
  testing::internal::GetCapturedStdout();
  Frame(draw);
  Fresh();
  EXPECT_EQ(Screen(400, 300), kMagenta) << "the picture was lost with the old window";
  EXPECT_EQ(Screen(400 - 63, 300 - 63), kGreen);
}
