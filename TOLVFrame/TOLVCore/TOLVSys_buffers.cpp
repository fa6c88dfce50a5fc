// Pixel buffers, screenshots and the screen copy. A buffer is an image slot painted on the
// processor; pixels outside it are skipped, never clipped into range, and a slot that was never
// created or loaded (side 0) is left alone. The framebuffer is read from the back buffer: the
// renderer's F10 screenshot reads it just before the swap, when it surely holds the frame; calls
// made from an update read it after the swap, where Mesa and most drivers keep the last frame.
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TOLVCore.h"
#include "TOLVSys_platform.h"

static constexpr int kCellBorder = 4;
static constexpr int kMinScreenCopySide = 64;

static unsigned char Byte(int v) { return (unsigned char)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

static int Usable(TOLVSys& sys, int slot) {
  if (slot < 0 || slot >= TOLVSys::kImageSlots || sys.iSize[slot] <= 0) return 0;
  sys.PixelsBack(slot);
  sys.WholeFromBand(slot);
  const size_t side = size_t(sys.iSize[slot]);
  return sys.Image[slot].size() >= side * side * 4;
}

// The pixel under a floating-point position, or nullptr when it is outside the buffer.
static unsigned char* PixelAt(TOLVSys& sys, int slot, double x, double y) {
  const double side = sys.iSize[slot];
  const double px = std::floor(x), py = std::floor(y);
  if (!(px >= 0 && px < side && py >= 0 && py < side)) return nullptr;
  return &sys.Image[slot][(size_t(py) * size_t(side) + size_t(px)) * 4];
}

// ---------------------------------------------------------------- buffers

void TOLVSys::Buffer_Create(int slot, int size) {
  if (slot < 0 || slot > kScreenshotSlot) return;
  if (size < 1 || size > kMaxTextureSide) {
    TOLVCore::Debuglog(TOLVCore::fstr("Buffer size %i refused for slot %i", size, slot));
    return;
  }
  Image[slot].assign(size_t(size) * size * 4, 0);
  PixelsOnGpu[slot] = 0;
  std::vector<uint32_t>().swap(PackedPixels[slot]);
  BandRows[slot] = 0;
  ImgFrames[slot] = 1;
  iFramesW[slot] = size;
  iFramesWz[slot] = 1.0f;
  iSize[slot] = size;
  ImgPixels[slot] = size;
  ImgScale[slot] = float(size) / ViewWidth;
  ImgVersion[slot] += 1;
}

void TOLVSys::Buffer_Fill(int slot, int r, int g, int b, int a) {
  if (!Usable(*this, slot)) return;
  const unsigned char colour[4] = {Byte(r), Byte(g), Byte(b), Byte(a)};
  const size_t bytes = size_t(iSize[slot]) * size_t(iSize[slot]) * 4;
  for (size_t i = 0; i < bytes; i += 4) memcpy(&Image[slot][i], colour, 4);
  ImgVersion[slot] += 1;
}

// Steps one unit at a time along the major axis from the first end's whole part, and stops short
// of the second end. Steps outside the buffer are skipped without being walked, which keeps a
// huge segment as cheap as its visible part.
static void LinePass(TOLVSys& sys, int slot, double a1, double b1, double a2, double b2,
                     bool xMajor, const unsigned char* colour) {
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const double side = sys.iSize[slot];
  const double first = std::max(std::trunc(a1), 0.0);
  const double last = std::min(a2, side);
  for (double a = first; a < last; a += 1) {
    const double b = (b2 - b1) / (a2 - a1) * (a - a1) + b1;
    if (!std::isfinite(b)) continue;
    unsigned char* p = xMajor ? PixelAt(sys, slot, a, b) : PixelAt(sys, slot, b, a);
    if (p) memcpy(p, colour, 4);
  }
}

void TOLVSys::Buffer_Line(int slot, float x1, float y1, float x2, float y2, int r, int g, int b,
                          int a) {
  if (!Usable(*this, slot)) return;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const unsigned char colour[4] = {Byte(r), Byte(g), Byte(b), Byte(a)};
  LinePass(*this, slot, x1, y1, x2, y2, true, colour);
  LinePass(*this, slot, y1, x1, y2, x2, false, colour);
  ImgVersion[slot] += 1;
}

// Mixes the colour in by its alpha and leaves the pixel opaque.
void TOLVSys::Buffer_Plot(int slot, float x, float y, int r, int g, int b, int a) {
  if (!Usable(*this, slot)) return;
  unsigned char* p = PixelAt(*this, slot, x, y);
  if (!p) return;
  const int colour[3] = {Byte(r), Byte(g), Byte(b)};
  const float alpha = Byte(a);
  for (int c = 0; c < 3; ++c) {
    const float mixed = p[c] - (p[c] - colour[c]) / 255.0f * alpha;
    p[c] = Byte(int(mixed));
  }
  p[3] = 255;
  ImgVersion[slot] += 1;
}

// Stamps one frame of a sprite sheet, skipping its transparent pixels.
void TOLVSys::Buffer_Tile(int dst, int src, float x, float y, int frame) {
  if (!Usable(*this, dst) || !Usable(*this, src)) return;
  if (frame < 0 || frame >= ImgFrames[src] || iFramesW[src] <= 0) return;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const int fs = ImgPixels[src];
  const int cell = fs + 2 * kCellBorder;
  const long sx0 = long(cell) * (frame % iFramesW[src]) + kCellBorder;
  const long sy0 = long(cell) * (frame / iFramesW[src]) + kCellBorder;
  const long srcSide = iSize[src];
  for (int j = 0; j < fs; ++j) {
    for (int i = 0; i < fs; ++i) {
      const long sx = sx0 + i, sy = sy0 + j;
      if (sx < 0 || sx >= srcSide || sy < 0 || sy >= srcSide) continue;
      const unsigned char* s = &Image[src][(size_t(sy) * size_t(srcSide) + size_t(sx)) * 4];
      if (s[3] == 0) continue;
      unsigned char* d = PixelAt(*this, dst, std::trunc(double(x) + i), std::trunc(double(y) + j));
      if (d) memcpy(d, s, 4);
    }
  }
  ImgVersion[dst] += 1;
}

// ---------------------------------------------------------------- framebuffer read-back

// Reads the last drawn frame, bottom row first, into the read-back slot; 0 without a window.
static int ReadScreen(TOLVSys& sys, int& w, int& h) {
  if (!window) {
    TOLVCore::Debuglog("No window to read the screen from");
    return 0;
  }
  glfwGetFramebufferSize(window, &w, &h);
  if (w <= 0 || h <= 0) return 0;
  std::vector<unsigned char>& raw = sys.Image[TOLVSys::kReadbackSlot];
  raw.resize(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  return 1;
}

void TOLVSys::Screenshot() {
  if (ScreenshotName[0] == 0) {
    TOLVCore::Debuglog("Screenshot refused: its path does not fit the name buffer");
    return;
  }
  int w = 0, h = 0;
  if (!ReadScreen(*this, w, h)) return;
  // Slot 100 now holds a w x h picture, not a square texture: nothing may draw or paint it.
  MarkImageEmpty(kScreenshotSlot);
  const std::vector<unsigned char>& raw = Image[kReadbackSlot];
  std::vector<unsigned char>& upright = Image[kScreenshotSlot];
  upright.resize(raw.size());
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    unsigned char* out = &upright[size_t(y) * row];
    memcpy(out, &raw[size_t(h - 1 - y) * row], row);
    for (size_t i = 3; i < row; i += 4) out[i] = 255;
  }
  SavePNG(ScreenshotName, kScreenshotSlot, unsigned(w), unsigned(h));
  // Nothing reads either copy once the file is written; held, they would keep two frames'
  // worth of memory for the rest of the run.
  GiveBackPixels(kReadbackSlot);
  GiveBackPixels(kScreenshotSlot);
}

void TOLVSys::SavePNG(const char* path, int slot, unsigned w, unsigned h) {
  TOLVCore::Debuglog(TOLVCore::fstr("Saving Image - %ux%u  to %s", w, h, path));
  unsigned error = 0;
  if (slot < 0 || slot >= kImageSlots || Image[slot].size() < size_t(w) * size_t(h) * 4) {
    // The lodepng code for "image has no pixels to encode".
    error = 48;
  } else {
    error = lodepng_encode32_file(path, Image[slot].data(), w, h);
  }
  if (error)
    TOLVCore::Debuglog(
        TOLVCore::fstr("The image save didn't work.  All the images are unsaved!! %u", error));
}

void TOLVSys::GrabBuffer() {
  int w = 0, h = 0;
  if (window) glfwGetFramebufferSize(window, &w, &h);
  const int longest = std::max(w, h);
  if (longest > kMaxTextureSide) {
    TOLVCore::Debuglog(TOLVCore::fstr("Screen copy refused: %ix%i is over %i pixels", w, h,
                                      kMaxTextureSide));
    return;
  }
  if (!ReadScreen(*this, w, h)) return;
  int side = kMinScreenCopySide;
  while (side < longest) side *= 2;
  const int slot = kScreenCopySlot;
  const size_t bytes = size_t(side) * side * 4;
  // Whatever the screen does not cover keeps its previous contents.
  if (Image[slot].size() != bytes) Image[slot].assign(bytes, 0);
  ImgFrames[slot] = 1;
  iFramesW[slot] = side;
  iFramesWz[slot] = 1.0f;
  iSize[slot] = side;
  ImgScale[slot] = float(side) / float(w);
  const std::vector<unsigned char>& raw = Image[kReadbackSlot];
  const int left = side / 2 - w / 2, top = side / 2 - h / 2;
  for (int y = 0; y < h; ++y) {
    const unsigned char* in = &raw[size_t(h - 1 - y) * size_t(w) * 4];
    unsigned char* out = &Image[slot][(size_t(top + y) * side + size_t(left)) * 4];
    for (int x = 0; x < w; ++x, in += 4, out += 4) {
      memcpy(out, in, 3);
      out[3] = 255;
    }
  }
  ImgVersion[slot] += 1;
  GiveBackPixels(kReadbackSlot);
}
