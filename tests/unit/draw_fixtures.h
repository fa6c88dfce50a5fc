// Shared helpers of the drawing tests: a known engine state to queue records against, and small
// PNG pictures written with lodepng into a fresh temporary folder.
#pragma once

#include <lodepng.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"

// An 800 x 600 landscape canvas, default draw state, empty lists and empty image slots.
inline void ResetDrawingEngine(TOLVCore& core) {
  ViewScale = 2.0f / 800.0f;
  rw2 = 400;
  rh2 = 300;
  iBump = 0;
  ASys.ViewWidth = 800;
  ASys.ImageScale = 1;
  ASys.Aspect = 800.0f / 600.0f;
  ASys.DrawTo = 0;
  ASys.CurBlend = 1;
  ASys.FontSlot = 0;
  for (float& slot : ASys.DrawSet) slot = 0;
  ASys.DrawSet[28] = 1;
  for (int slot = 0; slot < TOLVSys::kImageSlots; ++slot) ASys.MarkImageEmpty(slot);
  core.DebugMode = 0;
  core.Overscan = 0;
  core.CanvasW = 800;
  core.CanvasH = 600;
  core.ResetDraw();
}

struct Rgba {
  unsigned char r, g, b, a;
};

inline std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plintor_draw_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Writes a w x h PNG whose pixel (x, y) is paint(x, y); creates the folders on the way.
inline void WritePng(const std::string& path, unsigned w, unsigned h,
                     const std::function<Rgba(unsigned, unsigned)>& paint) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<unsigned char> pixels(size_t(w) * h * 4);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const Rgba p = paint(x, y);
      unsigned char* out = &pixels[(size_t(y) * w + x) * 4];
      out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
    }
  lodepng::encode(path, pixels, w, h);
}

inline void WriteSolidPng(const std::string& path, unsigned w, unsigned h, Rgba colour) {
  WritePng(path, w, h, [colour](unsigned, unsigned) { return colour; });
}

// Texture pixel (x, y) of an image slot.
inline Rgba TexturePixel(int slot, int x, int y) {
  const unsigned char* p = &ASys.Image[slot][(size_t(y) * ASys.iSize[slot] + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

inline bool operator==(const Rgba& a, const Rgba& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}
