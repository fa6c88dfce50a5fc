// The generated data folder: every file the game loads exists and decodes into the frames,
// lengths and formats the loaders expect; the art keeps its promises (targets and holes told
// apart by shape, a block leaves a target's marks visible, glyphs stay inside their advance);
// and a fresh run of the generator writes the same bytes as the build did.
#include <gtest/gtest.h>
#include <lodepng.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FontWidths.h"
#include "MyGame.h"
#include "TOLVSys.h"
#include "draw_fixtures.h"

namespace {

const std::string kDataDir = PLINTOR_DATA_DIR;

struct Picture {
  unsigned Width = 0, Height = 0;
  std::vector<unsigned char> Rgba;
  bool Ok = false;
  unsigned Alpha(unsigned x, unsigned y) const { return Rgba[(y * Width + x) * 4 + 3]; }
  unsigned Luma(unsigned x, unsigned y) const {
    const unsigned char* p = &Rgba[(y * Width + x) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  }
};

Picture LoadPicture(const std::string& name) {
  Picture p;
  p.Ok = lodepng::decode(p.Rgba, p.Width, p.Height, kDataDir + "/" + name + ".png") == 0;
  return p;
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kTracks[] = {"Alive", "Grouped", "Calmer", "Xceptance", "Freezing", "Yet", "Trade"};
const int kEffects[] = {1, 2, 3, 4, 5, 6, 7, 95, 98, 99};

std::string EffectPath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/audio/%02i.wav", number);
  return kDataDir + name;
}

// ---------------------------------------------------------------- pictures

struct SheetCase {
  const char* Name;
  unsigned FrameSize;
  unsigned Width, Height;
  int FramesNeeded;  // the highest frame the game draws, plus one
};

// Frame sizes as the manifest loads them; sizes as drawn.
const SheetCase kSheets[] = {
    {"gfx", 32, 192, 160, 29},      {"gfx1-32", 32, 192, 192, 36}, {"gfx2-32", 32, 192, 192, 36},
    {"gfx3-32", 32, 192, 192, 36},  {"gfx4-32", 32, 192, 192, 36}, {"gfx5-32", 32, 192, 192, 36},
    {"gfx6-32", 32, 192, 192, 36},  {"gfx7-32", 32, 192, 192, 36}, {"gfx8-32", 32, 192, 192, 36},
    {"gfx9-32", 32, 192, 192, 36},  {"icons", 64, 192, 192, 9},    {"entplain", 32, 512, 192, 96},
    {"options", 32, 128, 96, 12},   {"menugrid", 64, 256, 128, 7}, {"menu_back", 512, 512, 512, 1},
    {"menu_front", 512, 512, 512, 1}, {"logo", 1024, 1024, 512, 1}, {"particles", 32, 256, 64, 1},
    {"TOLVLogo", 32, 800, 800, 625},
};

TEST(DataFolder, HoldsEveryFileTheGameLoads) {
  for (const SheetCase& s : kSheets) EXPECT_TRUE(std::filesystem::exists(kDataDir + "/" + s.Name + ".png")) << s.Name;
  for (const int e : kEffects) EXPECT_TRUE(std::filesystem::exists(EffectPath(e))) << e;
  for (const char* t : kTracks) EXPECT_TRUE(std::filesystem::exists(kDataDir + "/audio/" + t + ".ogg")) << t;
}

// The engine cuts a sheet into (w / fs) x (h / fs) frames and packs them into a square texture
// of side cols x (fs + 8) rounded up to a power of two; every frame must land inside it.
TEST(Pictures, DecodeToTheirSizesAndCutIntoTheFramesTheGameDraws) {
  for (const SheetCase& s : kSheets) {
    SCOPED_TRACE(s.Name);
    const Picture p = LoadPicture(s.Name);
    ASSERT_TRUE(p.Ok);
    EXPECT_EQ(p.Width, s.Width);
    EXPECT_EQ(p.Height, s.Height);
    if (p.Width <= s.FrameSize) continue;  // a single picture
    const unsigned cols = p.Width / s.FrameSize, rows = p.Height / s.FrameSize;
    EXPECT_GE(static_cast<int>(cols * rows), s.FramesNeeded);
    const unsigned cell = s.FrameSize + 8;
    unsigned side = std::max(64u, cols * cell);
    if (side > 64 && side < 2048) {
      unsigned pow2 = 64;
      while (pow2 < side) pow2 *= 2;
      side = pow2;
    }
    const unsigned perRow = side / cell;
    const unsigned textureRows = (cols * rows + perRow - 1) / perRow;
    EXPECT_LE(textureRows * cell, side) << "frames overflow the " << side << " texture";
  }
}

// The game's own loader, run over the generated folder exactly as at start-up, fills every slot
// of the manifest with at least the frames the game draws, and reads every effect without error.
TEST(DataFolder, TheGamesLoaderTakesEveryFile) {
  const struct { int Slot; const char* Name; } manifest[] = {
      {1, "gfx"},       {11, "gfx1-32"},   {12, "gfx2-32"},   {13, "gfx3-32"}, {14, "gfx4-32"},
      {15, "gfx5-32"},  {16, "gfx6-32"},   {17, "gfx7-32"},   {18, "gfx8-32"}, {19, "gfx9-32"},
      {50, "icons"},    {51, "entplain"},  {52, "options"},   {53, "menu_back"},
      {54, "logo"},     {55, "particles"}, {57, "menu_front"}, {60, "TOLVLogo"},
      {61, "menugrid"},
  };
  MyGame& game = ThisGame;
  ResetDrawingEngine(game);
  game.GameNum = MyGame::kGameNumber;
  // The data folder is <build>/Data/576: the game's base folder is two levels up.
  const std::string base = std::filesystem::path(kDataDir).parent_path().parent_path().string();
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", base.c_str());
  game.LoadTo = 1;
  testing::internal::CaptureStdout();
  for (int step = 0; step < 100 && game.LoadTo != 0; ++step) game.Loader();
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_EQ(game.LoadTo, 0);
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  EXPECT_EQ(log.find("OMGERRORZ"), std::string::npos) << log;
  for (const auto& entry : manifest) {
    int needed = 1;
    for (const SheetCase& s : kSheets)
      if (std::string(s.Name) == entry.Name) needed = s.FramesNeeded;
    EXPECT_GE(ASys.ImgFrames[size_t(entry.Slot)], needed) << entry.Name << " in slot " << entry.Slot;
  }
  for (const int e : kEffects) {
    char line[32];
    std::snprintf(line, sizeof line, "Load SFX   : %i\n", e);
    EXPECT_NE(log.find(line), std::string::npos) << "effect " << e << " was not loaded";
  }
}

// The logo file is the middle band of its 1024-pixel frame; the engine covers only its inked rows,
// which needs clear rows at the band's top and bottom (a few, for any size it is drawn at).
TEST(Pictures, LogoIsItsFramesMiddleBandWithClearRowsAtItsEdges) {
  const Picture logo = LoadPicture("logo");
  ASSERT_TRUE(logo.Ok);
  int inked = 0;
  unsigned first = logo.Height, last = 0;
  for (unsigned y = 0; y < logo.Height; ++y)
    for (unsigned x = 0; x < logo.Width; ++x)
      if (logo.Alpha(x, y) != 0) {
        inked += 1;
        first = std::min(first, y);
        last = y;
      }
  EXPECT_GT(inked, 20000);
  EXPECT_GE(first, 32u);
  EXPECT_LE(last, logo.Height - 33);
}

// ---------------------------------------------------------------- tiles

constexpr unsigned kTile = 32;
constexpr int kWall = 1, kTarget = 2, kHole = 4, kBlock = 5;

struct Frame {
  const Picture* Sheet;
  unsigned X0, Y0;
  unsigned Alpha(unsigned x, unsigned y) const { return Sheet->Alpha(X0 + x, Y0 + y); }
  unsigned Luma(unsigned x, unsigned y) const { return Sheet->Luma(X0 + x, Y0 + y); }
};

Frame TileFrame(const Picture& sheet, int look, int kind) {
  return Frame{&sheet, static_cast<unsigned>(kind) * kTile, static_cast<unsigned>(look) * kTile};
}

TEST(TileSheets, HaveFiftyFourDistinctLooks) {
  std::set<std::vector<unsigned char>> looks;
  for (int n = 1; n <= 9; ++n) {
    const Picture sheet = LoadPicture("gfx" + std::to_string(n) + "-32");
    ASSERT_TRUE(sheet.Ok) << n;
    for (int look = 0; look < 6; ++look) {
      const size_t rowBytes = sheet.Width * 4 * kTile;
      looks.insert(std::vector<unsigned char>(sheet.Rgba.begin() + look * rowBytes,
                                              sheet.Rgba.begin() + (look + 1) * rowBytes));
    }
  }
  EXPECT_EQ(looks.size(), 54u);
}

// Transparent pixels that the outside cannot reach through other transparent pixels: the
// inside of a ring.
int EnclosedClearPixels(const Frame& f) {
  std::vector<int> seen(kTile * kTile, 0);
  std::vector<std::pair<unsigned, unsigned>> todo;
  for (unsigned i = 0; i < kTile; ++i)
    for (const auto& [x, y] : {std::pair{i, 0u}, std::pair{i, kTile - 1}, std::pair{0u, i}, std::pair{kTile - 1, i}})
      todo.emplace_back(x, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x >= kTile || y >= kTile || seen[y * kTile + x] || f.Alpha(x, y) != 0) continue;
    seen[y * kTile + x] = 1;
    todo.emplace_back(x + 1, y);
    todo.emplace_back(x - 1, y);
    todo.emplace_back(x, y + 1);
    todo.emplace_back(x, y - 1);
  }
  int enclosed = 0;
  for (unsigned y = 0; y < kTile; ++y)
    for (unsigned x = 0; x < kTile; ++x) enclosed += f.Alpha(x, y) == 0 && !seen[y * kTile + x];
  return enclosed;
}

// Colour-blind players tell a target from a hole by outline and brightness: the target is an
// open ring whose middle shows the floor or a bright gem, the hole a filled pit, dark in the middle.
TEST(TileSheets, TargetsAndHolesDifferInShapeAndBrightness) {
  for (int n = 1; n <= 9; ++n) {
    const Picture sheet = LoadPicture("gfx" + std::to_string(n) + "-32");
    ASSERT_TRUE(sheet.Ok);
    for (int look = 0; look < 6; ++look) {
      SCOPED_TRACE("sheet " + std::to_string(n) + " look " + std::to_string(look));
      const Frame target = TileFrame(sheet, look, kTarget), hole = TileFrame(sheet, look, kHole);
      EXPECT_GE(EnclosedClearPixels(target), 40);
      EXPECT_EQ(EnclosedClearPixels(hole), 0);
      // The middle of the cell's floor.
      for (unsigned y = 17; y < 23; ++y)
        for (unsigned x = 13; x < 19; ++x) {
          EXPECT_TRUE(hole.Alpha(x, y) == 255 && hole.Luma(x, y) < 40) << x << "," << y;
          EXPECT_TRUE(target.Alpha(x, y) == 0 || target.Luma(x, y) > 100) << x << "," << y;
        }
    }
  }
}

// A block on a target must look different from a block on the floor: the target's marks stick
// out around the block.
TEST(TileSheets, BlockOnTargetLeavesTheTargetsMarksVisible) {
  for (int n = 1; n <= 9; ++n) {
    const Picture sheet = LoadPicture("gfx" + std::to_string(n) + "-32");
    ASSERT_TRUE(sheet.Ok);
    for (int look = 0; look < 6; ++look) {
      const Frame target = TileFrame(sheet, look, kTarget), block = TileFrame(sheet, look, kBlock);
      int uncovered = 0;
      for (unsigned y = 0; y < kTile; ++y)
        for (unsigned x = 0; x < kTile; ++x) uncovered += target.Alpha(x, y) > 0 && block.Alpha(x, y) < 128;
      EXPECT_GE(uncovered, 30) << "sheet " << n << " look " << look;
    }
  }
}

TEST(TileSheets, WallsAreSolidAcrossTheirWholeCell) {
  for (int n = 1; n <= 9; ++n) {
    const Picture sheet = LoadPicture("gfx" + std::to_string(n) + "-32");
    ASSERT_TRUE(sheet.Ok);
    for (int look = 0; look < 6; ++look) {
      const Frame wall = TileFrame(sheet, look, kWall);
      int holes = 0;
      for (unsigned y = 0; y < kTile; ++y)
        for (unsigned x = 0; x < kTile; ++x) holes += wall.Alpha(x, y) != 255;
      EXPECT_EQ(holes, 0) << "sheet " << n << " look " << look;
    }
  }
}

// ---------------------------------------------------------------- font


// A cell is drawn centred on a pen that starts 14 pixels in and advances by width - 1, so ink
// must start at column 2 and end by column width - 1, leaving a clear column before the next.
// The thin glyphs (advance 4) put their outline into the clear columns on both sides.
constexpr int kThinWidth = 5;

TEST(Font, GlyphsStartAtTheAnchorAndStayNarrowerThanTheirAdvance) {
  const Picture font = LoadPicture("entplain");
  ASSERT_TRUE(font.Ok);
  for (int code = 32; code < 127; ++code) {
    const unsigned x0 = ((code - 32) % 16) * 32, y0 = ((code - 32) / 16) * 32;
    int first = -1, last = -1, top = -1, bottom = -1;
    for (unsigned y = 0; y < 32; ++y)
      for (unsigned x = 0; x < 32; ++x)
        if (font.Alpha(x0 + x, y0 + y) > 0) {
          if (first < 0 || static_cast<int>(x) < first) first = static_cast<int>(x);
          last = std::max(last, static_cast<int>(x));
          if (top < 0) top = static_cast<int>(y);
          bottom = static_cast<int>(y);
        }
    const char shown[2] = {static_cast<char>(code), 0};
    if (code == ' ') {
      EXPECT_EQ(first, -1) << "space has ink";
      continue;
    }
    ASSERT_GE(first, 0) << "no ink for '" << shown << "'";
    const bool thin = FontTable::Width(code) == kThinWidth;
    EXPECT_EQ(first, thin ? 1 : 2) << "'" << shown << "'";
    EXPECT_LE(last, FontTable::Width(code) - (thin ? 0 : 1)) << "'" << shown << "'";
    EXPECT_GE(top, 1) << "'" << shown << "'";
    EXPECT_LE(bottom, 30) << "'" << shown << "'";
  }
  // Capitals are centred vertically: 'H' spans rows symmetric about the middle within a pixel.
  const unsigned hx = (('H' - 32) % 16) * 32, hy = (('H' - 32) / 16) * 32;
  int top = -1, bottom = -1;
  for (unsigned y = 0; y < 32; ++y)
    for (unsigned x = 0; x < 32; ++x)
      if (font.Alpha(hx + x, hy + y) > 0) {
        if (top < 0) top = static_cast<int>(y);
        bottom = static_cast<int>(y);
      }
  EXPECT_NEAR((top + bottom) / 2.0, 15.5, 1.0);
}

// Every stroke is at least two pixels across both ways, so no part of a letter thins to a line
// that vanishes beside its neighbours, and i and j carry a dot of their own above a blank row:
// squeezed to their narrow advance they used to read as l ("Hghscores", "Leve|s").
TEST(Font, EveryStrokeIsTwoPixelsWideAndIAndJShowTheirDot) {
  const Picture font = LoadPicture("entplain");
  ASSERT_TRUE(font.Ok);
  for (int code = 33; code < 127; ++code) {
    const unsigned x0 = ((code - 32) % 16) * 32, y0 = ((code - 32) / 16) * 32;
    const auto ink = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < 32 && y < 32 && font.Alpha(x0 + unsigned(x), y0 + unsigned(y)) > 0;
    };
    const char shown[2] = {static_cast<char>(code), 0};
    int thin = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (ink(x, y) && ((!ink(x - 1, y) && !ink(x + 1, y)) || (!ink(x, y - 1) && !ink(x, y + 1)))) ++thin;
    EXPECT_EQ(thin, 0) << "'" << shown << "' has " << thin << " pixels of a one-pixel stroke";
  }
  for (const int code : {'i', 'j'}) {
    const unsigned x0 = ((code - 32) % 16) * 32, y0 = ((code - 32) / 16) * 32;
    const auto inkRow = [&](int y) {
      for (unsigned x = 0; x < 32; ++x)
        if (font.Alpha(x0 + x, y0 + unsigned(y)) > 0) return true;
      return false;
    };
    int y = 0;
    while (y < 32 && !inkRow(y)) ++y;
    const int dotTop = y;
    while (y < 32 && inkRow(y)) ++y;
    const int dotRows = y - dotTop, gapTop = y;
    while (y < 32 && !inkRow(y)) ++y;
    const char shown[2] = {static_cast<char>(code), 0};
    EXPECT_GE(dotRows, 2) << "'" << shown << "' has no dot of its own";
    EXPECT_GE(y - gapTop, 1) << "'" << shown << "': the dot runs into the stem";
    EXPECT_LT(y, 32) << "'" << shown << "' has nothing under its dot";
  }
}

// Set side by side, two glyphs' white cores must keep two clear columns between them (one closes
// at the display's small sizes, "Controller" reading "Controler"), and no more than half a space's
// advance: a wider gap reads as a word break, "I nput". Two thin glyphs keep one, their shared
// outline: an advance of 4 holds a three-pixel stroke or two clear columns, not both.
TEST(Font, EveryPairOfGlyphsKeepsALetterGapNeitherClosedNorASpace) {
  const Picture font = LoadPicture("entplain");
  ASSERT_TRUE(font.Ok);
  constexpr int kFirst = 33, kLast = 126;
  constexpr unsigned kCoreLuma = 128;
  const int widestGap = (FontTable::Width(' ') - 1) / 2;
  // Leftmost and rightmost core columns of each glyph in its cell.
  int left[kLast + 1] = {}, right[kLast + 1] = {};
  for (int code = kFirst; code <= kLast; ++code) {
    const unsigned x0 = ((code - 32) % 16) * 32, y0 = ((code - 32) / 16) * 32;
    left[code] = 32, right[code] = -1;
    for (unsigned y = 0; y < 32; ++y)
      for (unsigned x = 0; x < 32; ++x)
        if (font.Alpha(x0 + x, y0 + y) > 0 && font.Luma(x0 + x, y0 + y) >= kCoreLuma) {
          left[code] = std::min(left[code], static_cast<int>(x));
          right[code] = std::max(right[code], static_cast<int>(x));
        }
    ASSERT_GE(right[code], 0) << "no core for '" << char(code) << "'";
  }
  std::string closed, wide;
  for (int a = kFirst; a <= kLast; ++a) {
    for (int b = kFirst; b <= kLast; ++b) {
      // The pen moves by the advance minus one; the columns strictly between the two cores.
      const int gap = FontTable::Width(a) - 1 + left[b] - right[a] - 1;
      const std::string pair = std::string(1, char(a)) + char(b) + " ";
      const bool thinPair = FontTable::Width(a) == kThinWidth && FontTable::Width(b) == kThinWidth;
      if (gap < (thinPair ? 1 : 2)) closed += pair;
      if (gap > widestGap) wide += pair;
    }
  }
  EXPECT_EQ(closed, "") << "pairs whose letters touch";
  EXPECT_EQ(wide, "") << "pairs that read as two words";
}

// ---------------------------------------------------------------- sound

struct WavInfo {
  bool Ok = false;
  int Format = 0, Channels = 0, Rate = 0, Bits = 0;
  std::vector<int16_t> Samples;
};

WavInfo ParseWav(const std::string& path) {
  WavInfo w;
  const std::vector<char> b = ReadBytes(path);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) { return u32(at) & 0xFFFF; };
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE") return w;
  if (u32(4) + 8 != b.size()) return w;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string tag(b.data() + at, 4);
    const uint32_t size = u32(at + 4);
    if (at + 8 + size > b.size()) return w;
    if (tag == "fmt ") {
      w.Format = static_cast<int>(u16(at + 8));
      w.Channels = static_cast<int>(u16(at + 10));
      w.Rate = static_cast<int>(u32(at + 12));
      w.Bits = static_cast<int>(u16(at + 22));
    } else if (tag == "data") {
      for (uint32_t i = 0; i + 1 < size; i += 2) w.Samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
      w.Ok = true;
    }
    at += 8 + size;
  }
  return w;
}

TEST(Effects, AreSixteenBitPcmOfTheLengthTheirMomentNeeds) {
  const struct {
    int Number;
    double MinSeconds, MaxSeconds;
  } cases[] = {
      {1, 0.1, 0.3},    // push: a short thud
      {2, 0.05, 0.2},   // bump
      {3, 0.8, 1.6},    // stage solved: a chime, done before the next stage loads
      {4, 0.6, 1.2},    // fall
      {5, 0.1, 0.4},    // sparkle
      {6, 0.3, 0.8},    // restart
      {7, 0.1, 0.3},    // undo
      {95, 0.8, 1.6},   // start-up jingle, over the loading screen
      {98, 0.1, 0.3},   // menu select
      {99, 0.02, 0.1},  // menu move: a tick that may repeat every 2 frames
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Number);
    const WavInfo w = ParseWav(EffectPath(c.Number));
    ASSERT_TRUE(w.Ok);
    EXPECT_EQ(w.Format, 1);
    EXPECT_EQ(w.Bits, 16);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.Rate, 44100);
    const double seconds = static_cast<double>(w.Samples.size()) / w.Rate;
    EXPECT_GE(seconds, c.MinSeconds);
    EXPECT_LE(seconds, c.MaxSeconds);
    int peak = 0;
    for (const int16_t s : w.Samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << "nearly silent";
    // Ends at rest, so a voice cut off at the end does not click.
    EXPECT_LT(std::abs(static_cast<int>(w.Samples.back())), 400);
  }
}

TEST(Music, EveryTrackIsStereo44kHzAndAtLeastAMinuteLong) {
  for (const char* t : kTracks) {
    SCOPED_TRACE(t);
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename((kDataDir + "/audio/" + t + ".ogg").c_str(), &error, nullptr);
    ASSERT_NE(v, nullptr) << "stb_vorbis error " << error;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sample_rate, 44100u);
    EXPECT_GE(stb_vorbis_stream_length_in_seconds(v), 60.0f);
    // Decodes into sound, not silence.
    short block[8192];
    int peak = 0;
    for (int i = 0; i < 40; ++i) {
      const int frames = stb_vorbis_get_samples_short_interleaved(v, 2, block, 8192);
      for (int k = 0; k < frames * 2; ++k) peak = std::max(peak, std::abs(static_cast<int>(block[k])));
    }
    EXPECT_GT(peak, 8000);
    stb_vorbis_close(v);
  }
}

// ---------------------------------------------------------------- reproducibility

TEST(Generator, WritesTheSameBytesOnASecondRun) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / ("datagen_test_" + std::to_string(getpid()));
  std::filesystem::remove_all(out);
  const std::string tool = DATAGEN_TOOL;
  // Pictures, effects and one track: the music composer and the encoder run on the same code paths for all tracks.
  for (const std::string part : {"pictures", "effects", "music Calmer"})
    ASSERT_EQ(std::system(("\"" + tool + "\" \"" + out.string() + "\" " + part).c_str()), 0) << part;
  std::vector<std::string> files;
  for (const SheetCase& s : kSheets) files.push_back(std::string("/") + s.Name + ".png");
  for (const int e : kEffects) files.push_back(EffectPath(e).substr(kDataDir.size()));
  files.push_back("/audio/Calmer.ogg");
  for (const std::string& f : files) {
    const std::vector<char> built = ReadBytes(kDataDir + f), again = ReadBytes(out.string() + f);
    EXPECT_FALSE(again.empty()) << f;
    EXPECT_TRUE(built == again) << f << " differs between runs";
  }
  std::filesystem::remove_all(out);
}

TEST(Generator, RefusesAMissingOutputFolderArgument) {
  const std::string tool = DATAGEN_TOOL;
  EXPECT_NE(std::system(("\"" + tool + "\" > /dev/null 2>&1").c_str()), 0);
}

}  // namespace
