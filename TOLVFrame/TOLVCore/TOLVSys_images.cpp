// The image loader: a PNG file becomes the square RGBA texture of one slot, either as a single
// picture or cut into a sprite sheet of equal square frames. All pixel work (colour keys, the
// transparent 4-pixel border inside every sheet cell, the edge fill) is done here, once, so the
// renderer only uploads a prepared array. A file that cannot fill its frames is refused whole,
// and so is one whose header declares more pixels a side than a texture may have: that is read
// from the header before anything is decoded, so a small file cannot claim gigabytes.
#include <lodepng.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"

static constexpr int kCellBorder = 4;
static constexpr int kMinTextureSide = 64;
// Sheets wider than this keep their exact side rather than grow to the next power of two.
static constexpr int kMaxRoundedSide = 2048;

using Pixels = std::vector<unsigned char>;

// The PNG signature and the IHDR chunk that must follow it, which holds the size.
static constexpr size_t kHeaderBytes = 33;
// The largest picture the engine takes, stored without compression at 16 bits a channel, with
// a mebibyte to spare for its other chunks: the decoder reads a whole file into memory.
static constexpr long kMaxPictureFileBytes =
    long(TOLVSys::kMaxTextureSide) * (TOLVSys::kMaxTextureSide * 8 + 1) + (1L << 20);

// Logs the design's line for a picture that does not load, and one naming the file and why.
static void RefusePicture(const char* path, const std::string& reason) {
  TOLVCore::Debuglog("OMGERRORZ");
  ASys.RefuseFile(path, reason);
}

// Why the file cannot be a picture the engine takes, judged from its header alone, or "" when
// it may be decoded; `w` and `h` get the size it declares. Opened without waiting, so a named
// pipe in a picture's place is refused.
static std::string HeaderRefusal(const char* path, unsigned& w, unsigned& h) {
  std::string refusal;
  FILE* file = TOLVSys::OpenRegular(path, &refusal);
  if (!file) return refusal.empty() ? strerror(errno) : refusal;
  unsigned char header[kHeaderBytes] = {};
  const size_t got = fread(header, 1, sizeof header, file);
  struct stat info {};
  const bool sized = fstat(fileno(file), &info) == 0;
  fclose(file);
  if (got == 0) return "an empty file";
  if (!sized || info.st_size > kMaxPictureFileBytes) {
    return "larger than any picture the engine takes";
  }
  lodepng::State state;
  const unsigned error = lodepng_inspect(&w, &h, &state, header, got);
  if (error) return lodepng_error_text(error);
  if (w > unsigned(TOLVSys::kMaxTextureSide) || h > unsigned(TOLVSys::kMaxTextureSide)) {
    return TOLVCore::fstr("declares %ux%u pixels, more than %i a side", w, h,
                          TOLVSys::kMaxTextureSide);
  }
  return "";
}

// Magenta and cyan mark transparent pixels in the artwork.
static bool IsKeyed(const unsigned char* p) {
  const bool magenta = p[0] > 250 && p[1] < 5 && p[2] > 250;
  const bool cyan = p[0] < 5 && p[1] > 250 && p[2] > 250;
  return magenta || cyan;
}

static int TextureSide(int cols, int cell) {
  int side = cols * cell;
  if (side < kMinTextureSide) side = kMinTextureSide;
  if (side > kMinTextureSide && side < kMaxRoundedSide) {
    int p = kMinTextureSide;
    while (p < side) p *= 2;
    side = p;
  }
  return side;
}

// Gives every transparent pixel away from the outer border the average colour of its opaque
// neighbours, so linear filtering blends sprite edges towards their own colour and not black.
// Only transparent pixels change and only opaque ones are read, so one pass in place is exact.
static void FillEdges(Pixels& tex, int side) {
  for (int y = 1; y <= side - 2; ++y) {
    for (int x = 1; x <= side - 2; ++x) {
      unsigned char* p = &tex[(size_t(y) * side + x) * 4];
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const unsigned char* n = &tex[(size_t(y + dy) * side + x + dx) * 4];
          if ((dx == 0 && dy == 0) || n[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += n[c];
          count += 1;
        }
      }
      for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(count ? sum[c] / count : 0);
    }
  }
}

// Decodes a PNG file to 8-bit RGBA. The common 8-bit formats are widened here, from lodepng's
// output in the file's own format: its general conversion takes most of the time of a large
// paletted picture such as the title logo.
static unsigned DecodeRgba(const char* path, Pixels& rgba, unsigned& w, unsigned& h) {
  Pixels file, raw;
  lodepng::State state;
  state.decoder.color_convert = 0;
  unsigned error = lodepng::load_file(file, path);
  if (error == 0) error = lodepng::decode(raw, w, h, state, file);
  if (error != 0) return error;
  const LodePNGColorMode& mode = state.info_png.color;
  const size_t pixels = size_t(w) * h;
  if (mode.bitdepth != 8 || (mode.colortype != LCT_PALETTE && mode.colortype != LCT_RGB &&
                             mode.colortype != LCT_RGBA)) {
    rgba.resize(pixels * 4);
    LodePNGColorMode wanted = lodepng_color_mode_make(LCT_RGBA, 8);
    return lodepng_convert(rgba.data(), raw.data(), &wanted, &mode, w, h);
  }
  if (mode.colortype == LCT_RGBA) {
    rgba.swap(raw);
    return 0;
  }
  rgba.resize(pixels * 4);
  if (mode.colortype == LCT_RGB) {
    for (size_t i = 0; i < pixels; ++i) {
      std::copy(&raw[i * 3], &raw[i * 3] + 3, &rgba[i * 4]);
      rgba[i * 4 + 3] = 255;
    }
    return 0;
  }
  // An index past the palette's end is black, as lodepng has it.
  unsigned char palette[256][4] = {};
  for (size_t i = 0; i < 256; ++i) palette[i][3] = 255;
  for (size_t i = 0; i < mode.palettesize && i < 256; ++i)
    std::copy(&mode.palette[i * 4], &mode.palette[i * 4] + 4, palette[i]);
  for (size_t i = 0; i < pixels; ++i) std::copy(palette[raw[i]], palette[raw[i]] + 4, &rgba[i * 4]);
  return 0;
}

int TOLVSys::ImageReady(int slot) const {
  if (slot < 0 || slot >= kImageSlots || ImgFrames[slot] < 0 || iSize[slot] <= 0) return 0;
  if (PixelsOnGpu[slot] || !PackedPixels[slot].empty()) return 1;
  return Image[slot].size() >= PixelBytes(slot);
}

size_t TOLVSys::PixelBytes(int slot) const {
  const size_t rows = size_t(BandRows[slot] > 0 ? BandRows[slot] : iSize[slot]);
  return size_t(iSize[slot]) * rows * 4;
}

int TOLVSys::ImageOpaque(int slot) const {
  return OpaqueVersion[slot] != 0 && OpaqueVersion[slot] == ImgVersion[slot];
}

// Remembers a slot whose every texel is fully opaque, for the pixels it holds now.
static void NoteOpacity(TOLVSys& sys, int slot) {
  const std::vector<unsigned char>& tex = sys.Image[slot];
  for (size_t i = 3; i < tex.size(); i += 4)
    if (tex[i] != 255) return;
  sys.OpaqueVersion[slot] = sys.ImgVersion[slot];
}

const unsigned char* TOLVSys::BlurPixels(int slot) {
  const size_t bytes = size_t(iSize[slot]) * size_t(iSize[slot]) * 4;
  if (ImageBlur[slot].size() != bytes) ImageBlur[slot].assign(bytes, 0);
  return ImageBlur[slot].data();
}

void TOLVSys::MarkImageEmpty(int slot) {
  ImgFrames[slot] = -1;
  iSize[slot] = 0;
  PixelsOnGpu[slot] = 0;
  std::vector<uint32_t>().swap(PackedPixels[slot]);
  BandRows[slot] = 0;
  ImgVersion[slot] += 1;
}

// Fills the slot's tables for a texture of `side` pixels cut into cells of `cell` pixels.
static void SetSlotTables(TOLVSys& sys, int slot, int frames, int side, int cell, int frameSize) {
  sys.Image[slot].assign(size_t(side) * side * 4, 0);
  sys.PixelsOnGpu[slot] = 0;
  std::vector<uint32_t>().swap(sys.PackedPixels[slot]);
  sys.BandRows[slot] = 0;
  sys.ImgFrames[slot] = frames;
  sys.iFramesW[slot] = side / cell;
  sys.iFramesWz[slot] = float(cell) / float(side);
  sys.iSize[slot] = side;
  sys.ImgPixels[slot] = frameSize;
  sys.ImgScale[slot] = float(cell) / sys.ViewWidth;
  sys.ImgVersion[slot] += 1;
}

static void LoadPicture(TOLVSys& sys, int slot, const Pixels& png, unsigned w, int fs) {
  SetSlotTables(sys, slot, 1, fs, fs, fs);
  sys.iFramesW[slot] = fs;
  Pixels& tex = sys.Image[slot];
  for (int y = 0; y < fs; ++y) {
    for (int x = 0; x < fs; ++x) {
      const unsigned char* src = &png[(size_t(y) * w + x) * 4];
      unsigned char* dst = &tex[(size_t(y) * fs + x) * 4];
      for (int c = 0; c < 4; ++c) dst[c] = IsKeyed(src) ? 0 : src[c];
    }
  }
  NoteOpacity(sys, slot);
  TOLVCore::Debuglog(TOLVCore::fstr("    Loaded %ix%i Image", fs, fs));
}

// A band of `rows` rows fits its frame when the frame is a power-of-two multiple of it: texture
// coordinates then scale exactly, and a texel keeps its place at every size.
static bool BandFits(unsigned rows, int fs) {
  if (rows == 0 || rows >= unsigned(fs) || unsigned(fs) % rows != 0) return false;
  const unsigned times = unsigned(fs) / rows;
  return (times & (times - 1)) == 0;
}

// The picture is the middle band of its frame: file row j is frame row top + j, kept at texture
// row (top + j) mod rows.
static void LoadBand(TOLVSys& sys, int slot, const Pixels& png, int rows, int fs) {
  SetSlotTables(sys, slot, 1, fs, fs, fs);
  sys.iFramesW[slot] = fs;
  sys.BandRows[slot] = rows;
  Pixels& tex = sys.Image[slot];
  tex.assign(size_t(fs) * size_t(rows) * 4, 0);
  const int top = (fs - rows) / 2;
  int firstInked = rows, lastInked = -1;
  for (int j = 0; j < rows; ++j) {
    unsigned char* dst = &tex[size_t((top + j) % rows) * size_t(fs) * 4];
    for (int x = 0; x < fs; ++x) {
      const unsigned char* src = &png[(size_t(j) * size_t(fs) + size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) dst[x * 4 + c] = IsKeyed(src) ? 0 : src[c];
      if (dst[x * 4] | dst[x * 4 + 1] | dst[x * 4 + 2] | dst[x * 4 + 3]) {
        firstInked = std::min(firstInked, j);
        lastInked = j;
      }
    }
  }
  sys.VisibleTop[slot] = top + (lastInked < 0 ? 0 : firstInked);
  sys.VisibleEnd[slot] = top + lastInked + 1;
  TOLVCore::Debuglog(TOLVCore::fstr("    Loaded %ix%i Image", fs, fs));
}

void TOLVSys::WholeFromBand(int slot) {
  const int rows = BandRows[slot];
  if (rows <= 0) return;
  PixelsBack(slot);
  const int side = iSize[slot], top = (side - rows) / 2;
  Pixels whole(size_t(side) * size_t(side) * 4, 0);
  const size_t rowBytes = size_t(side) * 4;
  for (int r = top; r < top + rows; ++r)
    std::copy_n(&Image[slot][size_t(r % rows) * rowBytes], rowBytes, &whole[size_t(r) * rowBytes]);
  Image[slot].swap(whole);
  PixelsOnGpu[slot] = 0;
  BandRows[slot] = 0;
  ImgVersion[slot] += 1;
  OpaqueVersion[slot] = 0;
}

static void LoadSheet(TOLVSys& sys, int slot, Pixels& png, unsigned w, int cols, int rows, int fs,
                      int side) {
  const int cell = fs + 2 * kCellBorder;
  const int frames = cols * rows;
  for (size_t i = 0; i + 3 < png.size(); i += 4)
    if (IsKeyed(&png[i])) png[i + 3] = 0;
  TOLVCore::Debuglog(TOLVCore::fstr("    Loaded Spritesheet of %i x %ix%i sprites", frames, fs, fs));
  SetSlotTables(sys, slot, frames, side, cell, fs);
  Pixels& tex = sys.Image[slot];
  int ox = 0, oy = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      for (int y = 0; y < fs; ++y) {
        const unsigned char* src = &png[(size_t(row * fs + y) * w + size_t(col) * fs) * 4];
        unsigned char* dst = &tex[(size_t(oy + kCellBorder + y) * side + ox + kCellBorder) * 4];
        std::copy(src, src + size_t(fs) * 4, dst);
      }
      ox += cell;
      if (ox + cell > side) {
        ox = 0;
        oy += cell;
      }
    }
  }
  FillEdges(tex, side);
}

// How the frames of a w x h sheet lie in its texture.
struct SheetShape {
  int Cols, Rows, Side;
  bool Fits;
};

static SheetShape SheetShapeOf(unsigned w, unsigned h, int fs) {
  const int cols = int(w / unsigned(fs)), rows = int(h / unsigned(fs));
  const int cell = fs + 2 * kCellBorder;
  const int side = TextureSide(cols, cell);
  const int perRow = side / cell;
  const int rowsNeeded = perRow > 0 ? (cols * rows + perRow - 1) / perRow : 0;
  // Every frame must land in a whole cell of the texture, and the texture must be drawable.
  const bool fits = rows > 0 && rowsNeeded * cell <= side && side <= TOLVSys::kMaxTextureSide;
  return {cols, rows, side, fits};
}

// Why a picture of the size its header declares cannot fill frames of `fs` pixels, or "": known
// before decoding, so a picture that could never load costs no decoding.
static std::string ShapeRefusal(unsigned w, unsigned h, int fs) {
  if (fs <= 0 || fs > TOLVSys::kMaxTextureSide) {
    return TOLVCore::fstr("no frame size of 1 to %i pixels", TOLVSys::kMaxTextureSide);
  }
  const unsigned frame = unsigned(fs);
  if (w < frame || (w == frame && h < frame && !BandFits(h, fs))) {
    return TOLVCore::fstr("%ux%u pixels do not fill a frame of %i", w, h, fs);
  }
  if (w > frame && !SheetShapeOf(w, h, fs).Fits) {
    return TOLVCore::fstr("a %ux%u sheet of %i-pixel frames does not fit a texture", w, h, fs);
  }
  return "";
}

void TOLVSys::GetPNG(int slot, const char* path, unsigned frameSize) {
  if (slot < 0 || slot >= kLoadableSlots) {
    printf("Image number out of bounds");
    return;
  }
  MarkImageEmpty(slot);
  unsigned w = 0, h = 0;
  std::string refusal = HeaderRefusal(path, w, h);
  if (refusal.empty()) refusal = ShapeRefusal(w, h, int(frameSize));
  if (!refusal.empty()) {
    RefusePicture(path, refusal);
    return;
  }
  Pixels png;
  const int fs = int(frameSize);
  if (const unsigned error = DecodeRgba(path, png, w, h)) {
    RefusePicture(path, lodepng_error_text(error));
    return;
  }
  if (w == frameSize && BandFits(h, fs)) {
    LoadBand(*this, slot, png, int(h), fs);
  } else if (w <= frameSize) {
    LoadPicture(*this, slot, png, w, fs);
  } else {
    const SheetShape shape = SheetShapeOf(w, h, fs);
    LoadSheet(*this, slot, png, w, shape.Cols, shape.Rows, fs, shape.Side);
  }
}
