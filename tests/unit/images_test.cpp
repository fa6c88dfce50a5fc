// Loading pictures and sprite sheets into image slots: where the file is looked for, the sheet
// geometry, colour keys, the transparent cell border and its edge fill, and the files that are
// refused rather than read out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "draw_fixtures.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kYellow = {255, 255, 0, 255};
constexpr Rgba kMagenta = {255, 0, 255, 255};
constexpr Rgba kCyan = {0, 255, 255, 255};
constexpr Rgba kClear = {0, 0, 0, 0};

class ImageLoading : public ::testing::Test {
protected:
  void SetUp() override {
    ResetDrawingEngine(core);
    dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    snprintf(core.BaseDir, sizeof core.BaseDir, "%s", dir.c_str());
    core.GameNum = 576;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string DataPath(const std::string& name) const { return dir + "/Data/576/" + name; }
  // Loads and returns what the engine logged.
  std::string Load(int slot, const std::string& name, int frameSize) {
    testing::internal::CaptureStdout();
    core.LoadImg(slot, name, frameSize);
    return testing::internal::GetCapturedStdout();
  }
  TOLVCore core;
  std::string dir;
};

TEST_F(ImageLoading, NamesResolveUnderTheDataFolder) {
  // Each file has its own width, so the frame count tells which one was read.
  WriteSolidPng(DataPath("tiles.png"), 64, 32, kRed);
  WriteSolidPng(DataPath("tiles.PNG"), 96, 32, kRed);
  WriteSolidPng(DataPath("gfx/tiles.png"), 128, 32, kRed);
  const std::pair<const char*, int> cases[] = {{"tiles", 2}, {"tiles.PNG", 3}, {"gfx\\tiles", 4}};
  for (const auto& [name, frames] : cases) {
    const std::string log = Load(1, name, 32);
    EXPECT_EQ(ASys.ImgFrames[1], frames) << name;
    EXPECT_NE(log.find("Load Image : "), std::string::npos);
  }
}

TEST_F(ImageLoading, SheetGeometry) {
  struct Case {
    unsigned w, h;
    int fs, frames, side, perRow;
    float cellFraction;
  };
  const Case cases[] = {
      {320, 64, 32, 20, 512, 12, 40.0f / 512},  // 400 pixels of cells round up to 512
      {40, 32, 32, 1, 64, 1, 40.0f / 64},       // the 8 spare columns are ignored
      {64, 32, 16, 8, 128, 5, 24.0f / 128},     // 96 rounds up; 8 frames take two rows
      {96, 32, 32, 3, 128, 3, 40.0f / 128},
  };
  for (const Case& c : cases) {
    WriteSolidPng(DataPath("sheet.png"), c.w, c.h, kRed);
    Load(2, "sheet", c.fs);
    EXPECT_EQ(ASys.ImgFrames[2], c.frames) << c.w << "x" << c.h << " at " << c.fs;
    EXPECT_EQ(ASys.iSize[2], c.side) << c.w << "x" << c.h;
    EXPECT_EQ(ASys.iFramesW[2], c.perRow) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(ASys.iFramesWz[2], c.cellFraction) << c.w << "x" << c.h;
    EXPECT_EQ(ASys.ImgPixels[2], c.fs);
    EXPECT_FLOAT_EQ(ASys.ImgScale[2], float(c.fs + 8) / 800);
    EXPECT_EQ(ASys.Image[2].size(), size_t(c.side) * c.side * 4);
  }
}

TEST_F(ImageLoading, SinglePictureKeysMagentaAndCyanOut) {
  WritePng(DataPath("pic.png"), 64, 64, [](unsigned x, unsigned y) {
    if (y != 0) return kRed;
    const Rgba row[] = {kMagenta, kCyan, {250, 0, 255, 255}, {5, 255, 255, 255}, kRed};
    return x < 5 ? row[x] : kRed;
  });
  const std::string log = Load(3, "pic", 64);
  EXPECT_NE(log.find("Loaded 64x64 Image"), std::string::npos);
  EXPECT_EQ(ASys.ImgFrames[3], 1);
  EXPECT_EQ(ASys.iSize[3], 64);
  EXPECT_FLOAT_EQ(ASys.ImgScale[3], 64.0f / 800);
  EXPECT_EQ(TexturePixel(3, 0, 0), kClear);
  EXPECT_EQ(TexturePixel(3, 1, 0), kClear);
  EXPECT_EQ(TexturePixel(3, 2, 0), (Rgba{250, 0, 255, 255})) << "magenta needs red above 250";
  EXPECT_EQ(TexturePixel(3, 3, 0), (Rgba{5, 255, 255, 255}));
  EXPECT_EQ(TexturePixel(3, 63, 63), kRed);
}

TEST_F(ImageLoading, SheetFramesSitInsideTransparentCellBordersWithEdgeFill) {
  // Two 32-pixel frames: red with one magenta pixel at (5, 5), then yellow.
  WritePng(DataPath("two.png"), 64, 32, [](unsigned x, unsigned y) {
    if (x == 5 && y == 5) return kMagenta;
    return x < 32 ? kRed : kYellow;
  });
  Load(4, "two", 32);
  ASSERT_EQ(ASys.ImgFrames[4], 2);
  ASSERT_EQ(ASys.iSize[4], 128);
  EXPECT_EQ(TexturePixel(4, 4, 4), kRed) << "frame 0 starts 4 pixels into its cell";
  EXPECT_EQ(TexturePixel(4, 35, 35), kRed);
  EXPECT_EQ(TexturePixel(4, 44, 4), kYellow) << "frame 1 starts 4 pixels into the next cell";
  // Keyed and border pixels are transparent but take their opaque neighbours' colour.
  EXPECT_EQ(TexturePixel(4, 9, 9), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(TexturePixel(4, 3, 10), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(TexturePixel(4, 43, 3), (Rgba{255, 255, 0, 0}));
  // Between the two frames one pixel column touches both: red on the left, yellow on the right.
  EXPECT_EQ(TexturePixel(4, 36, 10), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(TexturePixel(4, 43, 10), (Rgba{255, 255, 0, 0}));
  EXPECT_EQ(TexturePixel(4, 2, 10), kClear) << "no opaque neighbour, no colour";
  EXPECT_EQ(TexturePixel(4, 100, 100), kClear);
}

TEST_F(ImageLoading, EdgeFillAveragesOnlyOpaqueNeighbours) {
  // A transparent sheet but for two opaque pixels at the top of frame 0's first column.
  WritePng(DataPath("avg.png"), 64, 32, [](unsigned x, unsigned y) {
    if (y == 0 && x == 0) return Rgba{200, 100, 50, 255};
    if (y == 1 && x == 0) return Rgba{100, 50, 0, 255};
    return kClear;
  });
  Load(5, "avg", 32);
  EXPECT_EQ(TexturePixel(5, 3, 3), (Rgba{200, 100, 50, 0}));
  EXPECT_EQ(TexturePixel(5, 3, 4), (Rgba{150, 75, 25, 0}));
  EXPECT_EQ(TexturePixel(5, 3, 6), (Rgba{100, 50, 0, 0}));
}

// A PNG file of one pixel whose header claims `w` x `h`: all a decoder needs to try to allocate
// w x h x 4 bytes. The header's checksum is made right, so only its size gives it away.
std::string PictureBomb(unsigned w, unsigned h) {
  unsigned char* png = nullptr;
  size_t size = 0;
  const unsigned char pixel[4] = {255, 0, 0, 255};
  lodepng_encode32(&png, &size, pixel, 1, 1);
  std::string bytes(reinterpret_cast<char*>(png), size);
  free(png);
  constexpr size_t kWidthAt = 16, kHeightAt = 20, kTypeAt = 12, kCrcAt = 29;
  for (int b = 0; b < 4; b++) {
    bytes[kWidthAt + b] = char(w >> (24 - 8 * b));
    bytes[kHeightAt + b] = char(h >> (24 - 8 * b));
  }
  const unsigned crc =
      lodepng_crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + kTypeAt, 17);
  for (int b = 0; b < 4; b++) bytes[kCrcAt + b] = char(crc >> (24 - 8 * b));
  return bytes;
}

// Each refusal says "OMGERRORZ" and, in one more line, which file and why; the slot stays empty
// and drawing it does nothing.
TEST_F(ImageLoading, UnusableFilesAreRefusedByNameAndLeaveTheSlotEmpty) {
  WriteSolidPng(DataPath("narrow.png"), 16, 16, kRed);
  WriteSolidPng(DataPath("short.png"), 32, 24, kRed);
  WriteSolidPng(DataPath("tall.png"), 64, 320, kRed);
  WriteSolidPng(DataPath("flat.png"), 64, 16, kRed);
  WriteSolidPng(DataPath("dot.png"), 1, 1, kRed);
  std::filesystem::create_directories(DataPath(""));
  const auto write = [&](const char* name, const std::string& bytes) {
    FILE* f = fopen(DataPath(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  };
  write("junk.png", "not a picture");
  write("empty.png", "");
  write("bomb.png", PictureBomb(65535, 65535));
  write("wide.png", PictureBomb(16384, 16));
  // A header alone: the shape is refused before any decoding would find the pixels missing.
  write("huge.png", PictureBomb(4096, 4096));
  WriteSolidPng(DataPath("square.png"), 64, 64, kRed);
  const std::string whole = ReadBytes(DataPath("square.png"));
  write("truncated.png", whole.substr(0, whole.size() / 2));
  ASSERT_EQ(mkfifo(DataPath("pipe.png").c_str(), 0644), 0);
  struct Case {
    const char* name;
    int fs;
    const char* reason;  // the reason logged, or a part of it
  };
  const Case cases[] = {
      {"missing", 32, "No such file"},
      {"junk", 32, "PNG file is smaller than a PNG header"},
      {"empty", 32, "an empty file"},
      {"truncated", 32, "in the Huffman tree"},
      {"dot", 32, "1x1 pixels do not fill a frame of 32"},
      {"narrow", 32, "16x16 pixels do not fill a frame of 32"},
      {"short", 32, "32x24 pixels do not fill a frame of 32"},
      {"tall", 32, "a 64x320 sheet of 32-pixel frames does not fit a texture"},
      {"flat", 32, "a 64x16 sheet of 32-pixel frames does not fit a texture"},
      {"narrow", 0, "no frame size of 1 to 4096 pixels"},
      {"bomb", 32, "declares 65535x65535 pixels, more than 4096 a side"},
      {"wide", 32, "declares 16384x16 pixels, more than 4096 a side"},
      {"huge", 64, "a 4096x4096 sheet of 64-pixel frames does not fit a texture"},
      {"pipe", 32, "a named pipe, not a file"},
  };
  for (const Case& c : cases) {
    core.CreateBuffer(6, 16);
    const std::string log = Load(6, c.name, c.fs);
    EXPECT_NE(log.find("> OMGERRORZ\n"), std::string::npos) << c.name << log;
    const size_t named = log.find("> Refused '" + DataPath(c.name) + ".png': ");
    ASSERT_NE(named, std::string::npos) << c.name << log;
    EXPECT_NE(log.substr(named, log.find('\n', named) - named).find(c.reason), std::string::npos)
        << c.name << log;
    EXPECT_EQ(ASys.ImgFrames[6], -1) << c.name;
    EXPECT_FALSE(ASys.ImageReady(6)) << c.name;
    core.DrawImg(6, 0, 0);
    EXPECT_EQ(ASys.DrawTo, 0) << c.name;
  }
}

TEST_F(ImageLoading, SlotsOutsideThePictureRangeAreRefused) {
  WriteSolidPng(DataPath("ok.png"), 32, 32, kRed);
  for (int slot : {-1, 100, 102}) {
    const std::string log = Load(slot, "ok", 32);
    EXPECT_NE(log.find("Image number out of bounds"), std::string::npos) << slot;
  }
  EXPECT_EQ(ASys.ImgFrames[100], -1);
  EXPECT_EQ(ASys.ImgFrames[102], -1);
}

TEST_F(ImageLoading, FontLoadsAt32AndBecomesTheTextSlot) {
  WriteSolidPng(DataPath("font.png"), 512, 192, kRed);
  testing::internal::CaptureStdout();
  core.LoadFont(51, "font");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Load Font  : font"), std::string::npos);
  EXPECT_NE(log.find("Loaded Spritesheet of 96 x 32x32 sprites"), std::string::npos);
  EXPECT_EQ(ASys.FontSlot, 51);
  EXPECT_EQ(ASys.iSize[51], 1024);
}

TEST_F(ImageLoading, ReloadingAChangedSlotBumpsItsVersion) {
  WriteSolidPng(DataPath("a.png"), 32, 32, kRed);
  Load(7, "a", 32);
  const unsigned first = ASys.ImgVersion[7];
  Load(7, "a", 32);
  EXPECT_NE(ASys.ImgVersion[7], first) << "the renderer would keep showing the old pixels";
}

TEST_F(ImageLoading, OpacityIsDecidedWhenThePictureLoads) {
  const struct { const char* why; unsigned w; Rgba corner; int opaque; } cases[] = {
      {"every pixel opaque", 32, kRed, 1},
      {"one keyed pixel", 32, kMagenta, 0},
      {"one half-transparent pixel", 32, {255, 0, 0, 128}, 0},
      {"a sheet: its cell borders are transparent", 64, kRed, 0},
  };
  for (const auto& c : cases) {
    WritePng(DataPath("pic.png"), c.w, 32, [&c](unsigned x, unsigned y) {
      return x == 0 && y == 0 ? c.corner : kRed;
    });
    Load(4, "pic", 32);
    EXPECT_EQ(ASys.ImageOpaque(4), c.opaque) << c.why;
  }
  WriteSolidPng(DataPath("pic.png"), 32, 32, kRed);
  Load(4, "pic", 32);
  core.SetCol(0, 0, 0, 0.5f);
  core.BufferPlot(4, 3, 3);
  EXPECT_EQ(ASys.ImageOpaque(4), 0) << "drawing into the slot may make it see-through";
}

TEST_F(ImageLoading, TheBlurCopyIsMadeOnlyWhenTheSlotIsFirstDrawnBlurred) {
  WriteSolidPng(DataPath("pic.png"), 64, 64, kRed);
  Load(5, "pic", 64);
  EXPECT_TRUE(ASys.ImageBlur[5].empty());
  const size_t bytes = 64 * 64 * 4;
  const unsigned char* blur = ASys.BlurPixels(5);
  EXPECT_EQ(ASys.ImageBlur[5].size(), bytes);
  EXPECT_TRUE(std::all_of(blur, blur + bytes, [](unsigned char b) { return b == 0; }));
  // A bigger picture in the same slot gets a blur copy of its own size.
  WriteSolidPng(DataPath("sheet.png"), 320, 64, kRed);
  Load(5, "sheet", 32);
  ASys.BlurPixels(5);
  EXPECT_EQ(ASys.ImageBlur[5].size(), size_t(512) * 512 * 4);
}

}  // namespace

namespace {

// The same 32 x 32 picture (a few colours, see-through ones where the format has alpha) stored in
// each PNG colour format loads into the same slot pixels.
TEST_F(ImageLoading, EveryColourFormatLoadsThePicturesPixels) {
  struct Case {
    const char* name;
    LodePNGColorType type;
    unsigned bits;
  };
  const Case cases[] = {{"palette", LCT_PALETTE, 8}, {"rgba", LCT_RGBA, 8}, {"rgba16", LCT_RGBA, 16},
                        {"rgb", LCT_RGB, 8}, {"rgb16", LCT_RGB, 16}};
  std::filesystem::create_directories(DataPath(""));
  for (const Case& c : cases) {
    const bool alpha = c.type != LCT_RGB;
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (unsigned i = 0; i < 32 * 32; ++i) {
      const unsigned x = i % 32, y = i / 32;
      Rgba p = {(unsigned char)(x * 7), 30, 250, 255};
      if (y < 20) p = {10, 220, 90, (unsigned char)(alpha ? 128 : 255)};
      if (y < 10) p = {200, 40, 10, 255};
      if (x < 8 && alpha) p = {0, 0, 0, 0};
      unsigned char* out = &rgba[i * 4];
      out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
    }
    lodepng::State state;
    state.encoder.auto_convert = 0;
    state.info_png.color.colortype = c.type;
    state.info_png.color.bitdepth = c.bits;
    if (c.type == LCT_PALETTE) {
      state.info_raw = lodepng_color_mode_make(LCT_RGBA, 8);
      for (unsigned i = 0; i < rgba.size(); i += 4) {
        bool known = false;
        for (size_t k = 0; k < state.info_png.color.palettesize && !known; ++k)
          known = std::memcmp(&state.info_png.color.palette[k * 4], &rgba[i], 4) == 0;
        if (!known) lodepng_palette_add(&state.info_png.color, rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
      }
    }
    std::vector<unsigned char> file;
    ASSERT_EQ(lodepng::encode(file, rgba, 32, 32, state), 0u) << c.name;
    ASSERT_EQ(lodepng::save_file(file, DataPath(std::string(c.name) + ".png")), 0u) << c.name;
    Load(4, c.name, 32);
    EXPECT_TRUE(ASys.Image[4] == rgba) << c.name;
  }
}

}  // namespace
